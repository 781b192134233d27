// TakableObjectManager: keeps two timed pickups cycling over the store floor: a money offer and a
// boost offer (skateboard or extra capacity). Each cycle reserves a free pickup point, waits, puts
// the offer there, takes it away after its lifetime and starts over. A point is never used by two
// pickups at once, and an offer the player has open stays until it closes.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "core/singleton.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/template_ref.h"
#include "products/boost_offer_choice.h"

namespace grocer {

class TakablePoint;

class TakableObjectManager : public Singleton<TakableObjectManager> {
 public:
  static constexpr float kRetrySeconds = 1;  ///< wait before trying again when nothing may be offered

  TemplateRef moneyObj;               ///< the money offer
  TemplateRef skateObj;               ///< the skateboard offer
  TemplateRef capacittObj;            ///< the extra-capacity offer
  glm::vec2 moneyTime{20, 40};        ///< seconds, min and max, before a money offer is placed
  glm::vec2 skateCapacityTime{20, 40};///< seconds, min and max, before a boost offer is placed
  glm::vec2 lifeTime{10, 20};         ///< seconds, min and max, a placed offer stays
  bool skate = false;                 ///< the current or last boost offer is a skateboard
  bool capacity = false;              ///< the current or last boost offer is extra capacity
  std::vector<Ref<TakablePoint>> takablePoints;  ///< the candidate points

  // Whether the skateboard and the capacity boosts run now; the boosts set these.
  std::function<bool()> skateRunning;
  std::function<bool()> capacityRunning;

  TakablePoint* FindPoint();
  void MoneyStart();
  void StartTimer();

  Ref<GameObject> moneyOffer;         ///< the money offer on the floor, if any
  Ref<GameObject> boostOffer;         ///< the boost offer on the floor, if any

  void Start() override;
  void Describe(nlohmann::json& out) const override;

 private:
  Routine MoneyCycle();
  Routine BoostCycle();
  // Waits out the offer's lifetime, then (once no offer of it is open) frees the point and
  // removes the offer.
  Routine Expire(Ref<GameObject> offer, Ref<TakablePoint> point);
};

}  // namespace grocer
