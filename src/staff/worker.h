// Worker: a member of staff (cashier, hauler) hired through a purchase zone. A hired worker stays
// awake for a while (set by the energy upgrade of its kind), then falls asleep where it stands,
// with a "Zz" over its head, and stops working until the shopkeeper walks up and slaps it awake.
// The hire flag is saved; the sleep cycle is not (after a restart every hired worker is awake).
#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "platform/component.h"
#include "platform/event.h"

namespace grocer {

class Animator;
class NavMeshAgent;
class ParticleSystem;

// Awake time in seconds: a uniform draw from [energy - 10, energy + 10]; `unit` is the draw in
// 0..1. An energy value that is not a finite number gives the centre of a first-level worker's
// day instead, so a damaged value never stops the cycle.
float AwakeLimit(float energySeconds, float unit);
// The awake time has run out. A limit that is not a number never runs out; AwakeLimit sees to it
// that none is ever set.
bool AwakeTimeUp(float secondsAwake, float limit);

// A saved hire flag as found in the save: absent, a whole number, or something else (a float
// written under the key by a damaged save).
struct SavedFlag {
  enum class Kind { Absent, Int, Other };
  Kind kind = Kind::Absent;
  int value = 0;
  bool Valid() const { return kind == Kind::Absent || (kind == Kind::Int && (value == 0 || value == 1)); }
  bool Set() const { return kind == Kind::Int && value == 1; }
  std::string Describe() const;  ///< "absent", "7", "not a whole number"
};
SavedFlag ReadSavedFlag(const std::string& key);

// A hire zone's bought flag and its worker's hire flag are written together; when a save holds
// anything else, the one that says "hired" wins (the player paid), and the other is rewritten.
struct HireRecord {
  bool hired = false;
  bool consistent = true;  ///< both flags valid and equal: nothing to report
  bool writeZone = false;
  bool writeWorker = false;
};
HireRecord ReconcileHire(const SavedFlag& zone, const SavedFlag& worker);

class Worker : public Component {
 public:
  static constexpr float kAwakeSpread = 10;        ///< seconds either side of the energy value
  static constexpr float kFallbackEnergy = 60;     ///< seconds, for an energy value that is no number
  static constexpr float kSameDestination = 1e-10f;  ///< squared world units
  static constexpr float kZzBob = 0.15f;           ///< world units the "Zz" rises and falls
  static constexpr float kZzSeconds = 0.8f;        ///< one way of its bob

  Ref<ParticleSystem> sleepParticle;   ///< plays while asleep
  Ref<ParticleSystem> getHitParticle;  ///< plays when the shopkeeper slaps the worker
  Ref<GameObject> sleepBadge;          ///< the "Zz" over the head, shown while asleep
  float maxSleepTime = 0;              ///< seconds awake before falling asleep (drawn by the kind)
  bool sleep = false;                  ///< asleep
  float currentSleep = 0;              ///< seconds awake since the last wake-up
  glm::vec3 targetPos{0};              ///< the last destination given
  Ref<NavMeshAgent> agent;             ///< null: the agent on the worker's own object
  Ref<Animator> myAnimator;            ///< null: the animator on the worker's object or below
  bool hireChecked = false;            ///< its zone has already checked and reported the hire flag

  // Raised when the awake time runs out; each kind adds its sleep handler.
  virtual Event<>& OnSleep() { return onSleep_; }
  // Raised when a sleeping worker has been woken (the shopkeeper's slap), after the kind has
  // gone back to work; a wake-up of a worker that was awake raises nothing.
  Event<>& OnWakeUp() { return onWakeUp_; }

  // The hire flag, saved under the worker's object name + "Worker".
  int Unlock() const;
  void SetUnlock(int value);
  bool Unlocked() const;
  std::string HireKey() const;

  void Awake() override;
  void Update() override;

  // Ends sleep: the kind goes back to work, then OnWakeUp is raised.
  void WakeUp();
  // The awake time ends now: a hired worker that is awake falls asleep as if its timer ran out
  // (a quest that teaches waking must not wait a minute for the first nap).
  void FallAsleep();
  virtual void OnReached();
  virtual void MoveAgent(const glm::vec3& targetPosNew);

  void Describe(nlohmann::json& out) const override;

 protected:
  // The kind's own wake-up: animation, timer reset, back to work.
  virtual void WakeUpKind() {}
  // Counts the awake time and raises OnSleep when it runs out (the base per-frame step).
  void AwakeStep();
  // A fresh awake limit around `energySeconds`; a value that is no number is reported once.
  void DrawSleepTime(float energySeconds);
  // The sleep particle and the "Zz" on or off.
  void ShowSleeping(bool asleep);

 private:
  // The hire flag is read several times a frame: its key is built again only after a rename.
  const std::string& CachedHireKey() const;
  mutable std::string hireKey_;
  mutable std::string hireKeyName_;
  Event<> onSleep_;
  Event<> onWakeUp_;
  bool reportedEnergy_ = false;
};

}  // namespace grocer
