/*
 * Keeps one spiral's counts in step with its props and animates lifting, lowering and moving them.
 * SetDefaultSettings rescans the holder and refreshes the counts; FirstTouchSpiral and
 * CombineProps start routines that use those counts and hand input back through the SortControl
 * when they end. CombineProps runs on the receiving spiral and also drives the source. During a
 * move _sortingProps is rebuilt as props leave and land, while the counts wait for the closing
 * rescan.
 */
#include "minigames/spiral.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "minigames/sort_control.h"
#include "minigames/sorting_prop.h"
#include "platform/component_type.h"
#include "platform/render/particle_system.h"
#include "platform/transform_tweens.h"

namespace grocer {

void Spiral::Start() { SetDefaultSettings(); }

SortControl* Spiral::Control() const { return GetComponentInParent<SortControl>(); }

void Spiral::Rebuild() {
  _sortingProps.clear();
  if (!_propParent) return;
  std::vector<SortingProp*> props = _propParent->gameObject().GetComponentsInChildren<SortingProp>();
  // Depth is measured in the holder's own space, so the order does not depend on where the spiral
  // stands or how it is turned.
  auto depth = [this](SortingProp* p) { return _propParent->InverseTransformPoint(p->transform().position()).z; };
  std::stable_sort(props.begin(), props.end(), [&](SortingProp* a, SortingProp* b) { return depth(a) < depth(b); });
  for (SortingProp* p : props) _sortingProps.emplace_back(p);
}

void Spiral::SetDefaultSettings() {
  Rebuild();
  IsAllSorted = false;
  if (static_cast<int>(_sortingProps.size()) == kSpiralCapacity) {
    IsAllSorted = std::all_of(_sortingProps.begin(), _sortingProps.end(),
                              [&](const Ref<SortingProp>& p) { return p && p->Matches(*_sortingProps.front()); });
    // The flag makes a spiral report itself once, however many rescans find it sorted. CheckFinish
    // runs before PropCount, SamePropCount and _frontProp are refreshed below, so code reached
    // from it can rely on this spiral's IsAllSorted but not on those.
    if (IsAllSorted && !countedSorted_) {
      countedSorted_ = true;
      if (_completeParticle) _completeParticle->Play();
      if (SortControl* control = Control()) control->CheckFinish();
    }
  }
  if (_sortingProps.empty()) {
    PropCount = SamePropCount = 0;
    _frontProp.Reset();
    return;
  }
  _frontProp = _sortingProps.front();
  PropCount = static_cast<int>(_sortingProps.size());
  CheckCount();
}

void Spiral::CheckCount() {
  SamePropCount = 0;
  for (const auto& p : _sortingProps) {
    if (!p || !_frontProp || !p->Matches(*_frontProp)) break;
    ++SamePropCount;
  }
}

SpiralProps Spiral::Kinds() const {
  SpiralProps kinds;
  for (const auto& p : _sortingProps)
    if (p) kinds.push_back(p->Kind());
  return kinds;
}

std::vector<Ref<SortingProp>> Spiral::TakeCombineProps() {
  combineList.clear();
  for (int i = 0; i < SamePropCount && i < static_cast<int>(_sortingProps.size()); ++i)
    combineList.push_back(_sortingProps[i]);
  // Returned by value, so a routine keeps its own run while later calls refill combineList.
  return combineList;
}

void Spiral::FirstTouchSpiral() { StartRoutine(Lift()); }

Routine Spiral::Lift() {
  std::vector<Ref<SortingProp>> run = TakeCombineProps();
  for (auto& prop : run) {
    if (!prop) continue;
    Tweens::LocalMoveY(prop->transform(), kLift, kLiftSeconds).SetRelative().SetEase(Ease::Linear).SetRealTime();
    Shake(prop->transform());
    co_await Wait::Realtime(kLiftGap);
  }
  // A shake lasts 0.03 + 4 * 0.06 + 0.03 = 0.3 s and the last one starts 0.05 s before this wait,
  // so the shaking is over when input returns.
  co_await Wait::Realtime(kLiftSettle);
  if (SortControl* control = Control()) control->InputBack();
}

void Spiral::Shake(Transform& obj) {
  const glm::quat r = obj.localRotation();
  // Each turn is built from the resting rotation r, so the swings do not add up and the last step
  // lands on r.
  auto turn = [&](float degrees) { return r * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); };
  Sequence shake = Tweens::CreateSequence();
  shake.Append(Tweens::LocalRotate(obj, turn(5), 0.03f).SetEase(Ease::Linear));
  for (float degrees : {-5.0f, 5.0f, -5.0f, 5.0f})
    shake.Append(Tweens::LocalRotate(obj, turn(degrees), 0.06f).SetEase(Ease::Linear));
  shake.Append(Tweens::LocalRotate(obj, r, 0.03f).SetEase(Ease::OutBounce));
  shake.SetRealTime();
  shake.SetTarget(obj);
}

void Spiral::DownCombineList() {
  for (auto& prop : TakeCombineProps())
    if (prop) prop->MoveDownProp();
}

void Spiral::CombineProps(Spiral& otherSpiral, int samePropCount, std::vector<Ref<SortingProp>> combineProps) {
  StartRoutine(Combine(Ref<Spiral>(&otherSpiral), samePropCount, std::move(combineProps)));
}

Routine Spiral::Combine(Ref<Spiral> from, int samePropCount, std::vector<Ref<SortingProp>> props) {
  // Worked out once, before any prop flies: with three props here and a run of two, free is 1, so
  // one prop flies and props[1] is lowered at the end.
  const int free = kSpiralCapacity - PropCount;
  const int count = std::min({free, samePropCount, static_cast<int>(props.size())});
  for (int i = 0; i < count; ++i) {
    Ref<SortingProp> prop = props[i];
    if (prop && _moveTransform && _propParent) {
      Transform& t = prop->transform();
      // Leaving the source's holder takes the prop out of the source's next rescan, so
      // MovePropsForward below closes the gap.
      t.SetParent(from && from->transform().parent() ? from->transform().parent() : nullptr, true);
      const glm::vec3 landing = _moveTransform->position();
      const glm::vec3 middle = (t.position() + landing) * 0.5f + glm::vec3(0, -0.1f, -0.3f);
      Tweens::Path(t, {middle, landing}, kFlightSeconds, PathType::CatmullRom)
          .SetEase(Ease::Linear)
          .SetRealTime()
          .OnComplete([this, prop] {
            if (!prop || !_propParent) return;
            // The prop joins this holder only on landing; MovePropsBack then rescans and finds it
            // in front, at the depth of _moveTransform.
            prop->transform().SetParent(_propParent.Get(), true);
            MovePropsBack();
          });
    }
    if (from) from->MovePropsForward();
    co_await Wait::Realtime(kFlightGap);
  }
  // The last flight started 0.2 s earlier and takes 0.3 s, so this second gap lets it land before
  // the rescans count it.
  co_await Wait::Realtime(kFlightGap);
  // The source is rescanned first, so a CheckFinish raised by this spiral's own rescan finds the
  // source up to date.
  if (from) from->SetDefaultSettings();
  SetDefaultSettings();
  if (SortControl* control = Control()) control->InputBack();
  for (int i = std::max(free, 0); i < samePropCount && i < static_cast<int>(props.size()); ++i)
    if (props[i]) props[i]->MoveDownProp();
}

void Spiral::MovePropsBack() {
  Rebuild();
  // Each prop to its place from the front: the newcomer takes place 0, the others one further back.
  for (size_t i = 0; i < _sortingProps.size(); ++i)
    if (_sortingProps[i])
      Tweens::LocalMoveZ(_sortingProps[i]->transform(), kPlace * static_cast<float>(i), kPushSeconds)
          .SetEase(Ease::Linear)
          .SetRealTime();
  // A relative turn of -360 degrees brings the coil back to the rotation it had.
  if (_spring)
    Tweens::LocalRotate(*_spring, glm::vec3(0, 0, -360), kPushSeconds).SetRelative().SetEase(Ease::Linear).SetRealTime();
}

void Spiral::MovePropsForward() {
  Rebuild();
  for (size_t i = 0; i < _sortingProps.size(); ++i)
    if (_sortingProps[i])
      Tweens::LocalMoveZ(_sortingProps[i]->transform(), kPlace * static_cast<float>(i), kPushSeconds)
          .SetEase(Ease::Linear)
          .SetRealTime();
}

void Spiral::Describe(nlohmann::json& out) const {
  std::vector<std::string> kinds;
  for (PropKind k : Kinds()) kinds.emplace_back(EnumName(k));
  out["spiral"] = {{"props", kinds}, {"sorted", IsAllSorted}};
}

}  // namespace grocer

using grocer::Spiral;
GROCER_COMPONENT(Spiral, t) {
  t.Field("_propParent", &Spiral::_propParent);
  t.Field("_moveTransform", &Spiral::_moveTransform);
  t.Field("_completeParticle", &Spiral::_completeParticle);
  t.Field("_spring", &Spiral::_spring);
  t.Required("_propParent");
  t.Required("_moveTransform");
}
