/*
 * Keeps an animation's named parameters in maps, where a name that was never set reads as false or
 * 0. SetTrigger raises a flag that stays up until it is consumed, taken or reset; lowering it
 * leaves the stamp and the count alone, so these tell what was set and not what still waits.
 */
#include "platform/animator.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/component_type.h"

namespace grocer {

namespace {
uint64_t animatorTriggerStamps = 0;  // shared by all animators, so a stamp names one SetTrigger
}

void Animator::SetTrigger(const std::string& name) {
  // Raising the counter first makes the first stamp 1 and leaves 0 for an animator with no trigger
  // yet. Setting a name twice before it is taken gives two stamps and a count of 2, but one flag
  // to consume.
  triggerStamp_ = ++animatorTriggerStamps;
  triggers_[name] = true;
  ++triggerCounts_[name];
  lastTrigger_ = name;
}

void Animator::ResetTrigger(const std::string& name) { triggers_[name] = false; }

bool Animator::IsTriggerSet(const std::string& name) const {
  auto it = triggers_.find(name);
  return it != triggers_.end() && it->second;
}

bool Animator::ConsumeTrigger(const std::string& name) {
  auto it = triggers_.find(name);
  if (it == triggers_.end() || !it->second) return false;
  it->second = false;
  return true;
}

bool Animator::AnyTriggerSet() const {
  for (const auto& [name, set] : triggers_)
    if (set) return true;
  return false;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

int Animator::GetInteger(const std::string& name) const {
  auto it = ints_.find(name);
  return it == ints_.end() ? 0 : it->second;
}

float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer <= 0) return;  // the base layer always plays in full
  // New layers in between start at 0: setting layer 2 to 0.5 on a fresh animator gives {1, 0,
  // 0.5}.
  if (static_cast<size_t>(layer) >= layerWeights_.size()) layerWeights_.resize(static_cast<size_t>(layer) + 1, 0.0f);
  layerWeights_[static_cast<size_t>(layer)] = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || static_cast<size_t>(layer) >= layerWeights_.size()) return 0;
  return layerWeights_[static_cast<size_t>(layer)];
}

int Animator::TriggerCount(const std::string& name) const {
  auto it = triggerCounts_.find(name);
  return it == triggerCounts_.end() ? 0 : it->second;
}

void Animator::Describe(nlohmann::json& out) const {
  nlohmann::json a;
  a["bools"] = bools_;
  a["ints"] = ints_;
  // These are the totals of sets, not the flags still waiting.
  a["triggers"] = triggerCounts_;
  a["layers"] = layerWeights_;
  a["speed"] = speed;
  out["animator"] = std::move(a);
}

}  // namespace grocer

using grocer::Animator;
GROCER_COMPONENT(Animator, t) {
  t.Field("speed", &Animator::speed);
  t.Method("SetTrigger", &Animator::SetTrigger);
}
