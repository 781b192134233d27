// CustomerSpawn: when new customers come in and where. A repeating check schedules a customer
// while the crowd is below the demand level's limit; each scheduled one appears after its own
// random wait at one of the entrances the store's area level has opened.
#pragma once

#include <vector>

#include "core/singleton.h"
#include "platform/navigation/kept_sample.h"
#include "platform/template_ref.h"

namespace grocer {

class CustomerSpawn : public Singleton<CustomerSpawn> {
 public:
  // Past this quest, spawning starts with the store; before it the guided quests start it.
  static constexpr int kStartQuestLevel = 2;
  static constexpr float kEntranceReach = 500; ///< world units searched for floor near an entrance

  TemplateRef customerPrefab;
  TemplateRef vipCustomerPrefab;   ///< never used
  float minSpawnInterval = 2;      ///< seconds; halved while the megaphone runs
  float maxSpawnInterval = 10;     ///< seconds
  int minCustomers = 1;            ///< never used
  int currentCount = 0;            ///< scheduled or present; customers give it back as they finish
  RoutineHandle tween;             ///< the repeating spawn check

  int maxCustomers() const;
  int maxMaxCustomer() const;
  int DemandLevel() const;
  int AreaLevel() const;

  void Start() override;
  void Update() override;

  void StartSpawn();
  bool Spawning() const { return tween.IsRunning(); }  ///< customers are being sent in
  void SetsMegaphoneSpeed(bool active);
  void SpawnCustomer();
  void SpawnCustomerIfNeeded() { SpawnCustomer(); }

  int spawned = 0;  ///< customers created (the state dump)

 private:
  Routine Repeat(float period);
  Routine SpawnAfter(float wait);

  // The floor found near each entrance (by index): entrances stand still, so the long search
  // runs again only when one moves or the mesh changes.
  std::vector<KeptSample> entranceFloors_;
};

}  // namespace grocer
