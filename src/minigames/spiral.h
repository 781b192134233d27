// Spiral: one coil of the sort puzzle, holding up to four props one behind the other. A first tap
// lifts the run of equal props at its front; moving them to another spiral flies them one by one
// onto that spiral's front, pushing its props back a place. The spiral's state is read from its
// props' places at every rescan, so the animations are the truth.
#pragma once

#include <vector>

#include "minigames/sort_rules.h"
#include "platform/component.h"

namespace grocer {

class ParticleSystem;
class SortControl;
class SortingProp;

class Spiral : public Component {
 public:
  static constexpr float kPlace = 0.25f;         ///< local depth from one prop to the next
  static constexpr float kLift = 0.1f;           ///< local height a lifted prop rises
  static constexpr float kLiftSeconds = 0.1f;
  static constexpr float kLiftGap = 0.05f;       ///< seconds between two props of a lift
  static constexpr float kLiftSettle = 0.3f;     ///< seconds after the lift before taps return
  static constexpr float kFlightSeconds = 0.3f;
  static constexpr float kFlightGap = 0.2f;      ///< seconds between two flights of a move
  static constexpr float kPushSeconds = 0.2f;

  std::vector<Ref<SortingProp>> _sortingProps;  ///< the props in the holder, front first
  Ref<Transform> _propParent;                   ///< the prop holder
  Ref<Transform> _moveTransform;                ///< where moved-in props land, a place in front
  Ref<ParticleSystem> _completeParticle;        ///< played on becoming sorted
  Ref<Transform> _spring;                       ///< the coil, turned as the props are pushed back
  std::vector<Ref<SortingProp>> combineList;    ///< the run of equal front props
  Ref<SortingProp> _frontProp;                  ///< none when empty
  bool IsAllSorted = false;
  int SamePropCount = 0;
  int PropCount = 0;

  void Start() override;

  void FirstTouchSpiral();
  std::vector<Ref<SortingProp>> TakeCombineProps();
  void CombineProps(Spiral& otherSpiral, int samePropCount, std::vector<Ref<SortingProp>> combineProps);
  void DownCombineList();
  void MovePropsBack();
  void MovePropsForward();
  void SetDefaultSettings();
  void CheckCount();
  void Shake(Transform& obj);
  bool IsEmpty() const { return PropCount == 0; }
  // The puzzle starts over: a spiral sorted again counts again.
  void ForgetSorted() { countedSorted_ = false; }

  // The props' kinds, front first, as the rules see them.
  SpiralProps Kinds() const;
  void Describe(nlohmann::json& out) const override;

 private:
  void Rebuild();
  SortControl* Control() const;
  Routine Lift();
  Routine Combine(Ref<Spiral> from, int samePropCount, std::vector<Ref<SortingProp>> props);
  bool countedSorted_ = false;  // this spiral was counted towards the finish
};

}  // namespace grocer
