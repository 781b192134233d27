/*
 * Carries what all kinds of worker share: the saved hire flag, the awake timer, the sleep signs
 * and the walking order. Each frame a hired, awake worker adds to its timer, and once the drawn
 * limit is reached the sleep event is raised. The base never sets the sleep flag itself: the
 * kind's listener does that, and the kind's wake-up step clears it. A kind therefore has to draw a
 * limit and add its listener before the cycle can work as intended.
 */
#include "staff/worker.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "core/saved_keys.h"
#include "platform/animator.h"
#include "platform/component_type.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/render/particle_system.h"
#include "platform/time.h"
#include "platform/transform_tweens.h"

namespace grocer {

float AwakeLimit(float energySeconds, float unit) {
  const float centre = std::isfinite(energySeconds) ? energySeconds : Worker::kFallbackEnergy;
  const float u = std::isfinite(unit) ? std::clamp(unit, 0.0f, 1.0f) : 0.5f;
  // The draw maps 0..1 onto the whole spread: energy 60 with a unit of 0.25 gives 60 - 10 + 20 *
  // 0.25 = 55 seconds.
  return centre - Worker::kAwakeSpread + 2 * Worker::kAwakeSpread * u;
}

bool AwakeTimeUp(float secondsAwake, float limit) { return secondsAwake >= limit; }

std::string SavedFlag::Describe() const {
  switch (kind) {
    case Kind::Absent: return "absent";
    case Kind::Int: return std::to_string(value);
    case Kind::Other: return "not a whole number";
  }
  return "";
}

SavedFlag ReadSavedFlag(const std::string& key) {
  const auto& all = PlayerPrefs::All();
  auto it = all.find(key);
  if (it == all.end()) return {};
  if (it->second.type != PrefValue::Type::Int) return {SavedFlag::Kind::Other, 0};
  return {SavedFlag::Kind::Int, it->second.i};
}

HireRecord ReconcileHire(const SavedFlag& zone, const SavedFlag& worker) {
  HireRecord r;
  // One valid 1 is enough. Zone 1 with the worker's flag absent gives hired and writes only the
  // worker; zone 7 with worker 0 gives not hired and inconsistent, and writes nothing.
  r.hired = zone.Set() || worker.Set();
  r.consistent = zone.Valid() && worker.Valid() && zone.Set() == worker.Set();
  r.writeZone = r.hired && !zone.Set();
  r.writeWorker = r.hired && !worker.Set();
  return r;
}

std::string Worker::HireKey() const { return SavedKeys::Worker(name()); }
const std::string& Worker::CachedHireKey() const {
  // The key depends on the object's name, so comparing the remembered name catches a rename on the
  // next read or write.
  if (hireKey_.empty() || hireKeyName_ != name()) {
    hireKey_ = HireKey();
    hireKeyName_ = name();
  }
  return hireKey_;
}
int Worker::Unlock() const { return PlayerPrefs::GetInt(CachedHireKey()); }
void Worker::SetUnlock(int value) { PlayerPrefs::SetInt(CachedHireKey(), value); }
bool Worker::Unlocked() const { return Unlock() == 1; }

void Worker::Awake() {
  if (!agent) agent = GetComponent<NavMeshAgent>();
  if (!myAnimator) myAnimator = GetComponent<Animator>();
  if (!myAnimator) myAnimator = gameObject().GetComponentInChildren<Animator>(true);
  // Whoever checks the flag first sets this, so a damaged flag is not warned about again here.
  if (!hireChecked) {
    hireChecked = true;
    SavedFlag flag = ReadSavedFlag(HireKey());
    if (!flag.Valid())
      Log::Warning("Saved hire flag '" + HireKey() + "' of " + transform().Path() + " is " + flag.Describe() +
                   " (expected 0 or 1): the worker counts as not hired until it is hired again");
  }
  ShowSleeping(false);
}

void Worker::Update() { AwakeStep(); }

void Worker::AwakeStep() {
  if (sleep || !Unlocked()) return;
  // Frame time is always a number; a timer that is not one would never run out.
  if (!std::isfinite(currentSleep)) currentSleep = 0;
  currentSleep += Time::deltaTime;
  // With no listener the timer just runs on, and the event comes on the first step after one is
  // added. A listener has to set the sleep flag, or the event would be raised again on the next
  // frame.
  if (AwakeTimeUp(currentSleep, maxSleepTime) && OnSleep().HasListeners()) OnSleep().Invoke();
}

void Worker::WakeUp() {
  // Read before the kind's step, which clears the flag. A kind that leaves the worker asleep
  // raises no wake-up event.
  const bool wasAsleep = sleep;
  WakeUpKind();
  if (wasAsleep && !sleep) OnWakeUp().Invoke();
}

void Worker::FallAsleep() {
  if (sleep || !Unlocked() || !OnSleep().HasListeners()) return;
  OnSleep().Invoke();
}

void Worker::DrawSleepTime(float energySeconds) {
  if (!std::isfinite(energySeconds) && !reportedEnergy_) {
    reportedEnergy_ = true;
    Log::Warning(transform().Path() + ": the energy upgrade's value is not a number; the worker stays awake about " +
                 std::to_string(static_cast<int>(kFallbackEnergy)) + " s at a time");
  }
  maxSleepTime = AwakeLimit(energySeconds, Random::Value());
}

void Worker::OnReached() {
  if (myAnimator) myAnimator->SetTrigger("idle");
}

void Worker::MoveAgent(const glm::vec3& targetPosNew) {
  targetPos = targetPosNew;
  if (!agent) return;
  const glm::vec3 d = agent->destination() - targetPos;
  // Callers may repeat the same target every frame; a new path is asked for only when it differs
  // from the agent's own destination by about 0.00001 units or more.
  if (glm::dot(d, d) >= kSameDestination) agent->SetDestination(targetPos);
}

void Worker::ShowSleeping(bool asleep) {
  if (sleepParticle) {
    if (asleep) sleepParticle->Play();
    else sleepParticle->Stop();
  }
  if (!sleepBadge) return;
  Transform& zz = sleepBadge->transform();
  // The bob loops without end, so the old one is stopped first; otherwise a repeated call would
  // leave two tweens moving the badge.
  Tweens::Kill(zz);
  sleepBadge->SetActive(asleep);
  if (asleep)
    Tweens::LocalMoveY(zz, kZzBob, kZzSeconds).SetRelative().SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

void Worker::Describe(nlohmann::json& out) const {
  out["worker"] = {{"hired", Unlocked()},
                   {"sleep", sleep},
                   {"awake", currentSleep},
                   {"awakeLimit", maxSleepTime}};
}

}  // namespace grocer

using grocer::Worker;
GROCER_COMPONENT(Worker, t) {
  t.Field("sleepParticle", &Worker::sleepParticle);
  t.Field("getHitParticle", &Worker::getHitParticle);
  t.Field("sleepBadge", &Worker::sleepBadge);
  t.Field("agent", &Worker::agent);
  t.Field("myAnimator", &Worker::myAnimator);
  t.Method("WakeUp", &Worker::WakeUp);
  t.Method("FallAsleep", &Worker::FallAsleep);
  t.WritesKeys([](const Worker& worker) { return std::vector<std::string>{worker.HireKey()}; });
}
