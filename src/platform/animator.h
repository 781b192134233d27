// Animator: the parameters that drive a character's animation — triggers ("withbox", "slap"),
// bools ("running", "skate"), ints ("idleValue"), floats, layer weights (the checkout pose on
// layer 1, the skateboard on layer 2) and a playback speed. Game code only sets parameters; the
// character's rig (CharacterRig) reads them and poses the model.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/component.h"

namespace grocer {

class Animator : public Component {
 public:
  float speed = 1;  ///< playback speed, 1 = as authored [Limit: >= 0]

  // A trigger stays set until the rig takes it (as a one-shot) or it is reset.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool IsTriggerSet(const std::string& name) const;
  // Takes a set trigger: true once per SetTrigger.
  bool ConsumeTrigger(const std::string& name);
  // Any trigger waiting to be taken (the rig asks first, then by name).
  bool AnyTriggerSet() const;
  // Changes with every SetTrigger, to a value no other animator ever had; 0 while none was set.
  // A reader that took its triggers when it was last seen has nothing new to take while it stays.
  uint64_t TriggerStamp() const { return triggerStamp_; }
  // Takes, in one pass, every set trigger that `wanted(name)` answers true for.
  template <class Wanted>
  void TakeTriggers(Wanted&& wanted) {
    for (auto& [name, set] : triggers_)
      if (set && wanted(name)) set = false;
  }

  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  bool GetBool(const std::string& name) const;
  void SetInteger(const std::string& name, int value) { ints_[name] = value; }
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  float GetFloat(const std::string& name) const;

  void SetLayerWeight(int layer, float weight);  ///< weight 0..1
  float GetLayerWeight(int layer) const;         ///< layer 0 is always 1

  // How often a trigger has been set since the character was made (tests, the state dump).
  int TriggerCount(const std::string& name) const;
  const std::string& lastTrigger() const { return lastTrigger_; }

  void Describe(nlohmann::json& out) const override;

 private:
  std::map<std::string, bool> triggers_;
  std::map<std::string, int> triggerCounts_;
  std::map<std::string, bool> bools_;
  std::map<std::string, int> ints_;
  std::map<std::string, float> floats_;
  std::vector<float> layerWeights_{1};
  std::string lastTrigger_;
  uint64_t triggerStamp_ = 0;
};

}  // namespace grocer
