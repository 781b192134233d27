#include "minigames/sort_control.h"

#include <nlohmann/json.hpp>

#include "minigames/pointer_pick.h"
#include "minigames/sort_minigame.h"
#include "minigames/sorting_prop.h"
#include "minigames/spiral.h"
#include "platform/component_type.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/transform_tweens.h"

namespace grocer {

namespace {

// Both tweens share delay and duration, so a board stops moving and turning at the same moment.
void Present(Transform* board, const glm::vec3& position, const glm::vec3& euler, float delay, float seconds) {
  if (!board) return;
  Tweens::LocalMove(*board, position, seconds).SetDelay(delay).SetEase(Ease::Linear).SetRealTime();
  Tweens::LocalRotate(*board, euler, seconds).SetDelay(delay).SetEase(Ease::Linear).SetRealTime();
}

}  // namespace

void SortControl::Start() {
  IsCanTouch = true;
  for (SortingProp* prop : GetComponentsInChildren<SortingProp>(true)) {
    Transform& t = prop->transform();
    startPlaces_.push_back({Ref<SortingProp>(prop), Ref<Transform>(t.parent()), t.localPosition(), t.localRotation()});
  }
  if (startOver) startOver->SetActive(false);
  StartIsSolvable();
}

std::vector<SpiralProps> SortControl::Position() const {
  std::vector<SpiralProps> spirals;
  for (Spiral* spiral : GetComponentsInChildren<Spiral>(true)) spirals.push_back(spiral->Kinds());
  return spirals;
}

bool SortControl::AtDeadEnd() const {
  std::vector<SpiralProps> spirals = Position();
  return SortedCount(spirals) < kSortedToFinish && !SolveSort(spirals);
}

// Asked after every lift and move has settled: the puzzle has few enough positions for the
// solver to answer at once.
void SortControl::ShowWayOut() {
  if (startOver) startOver->SetActive(InMinigame() && AtDeadEnd());
}

void SortControl::StartOver() {
  std::vector<Spiral*> spirals = GetComponentsInChildren<Spiral>(true);
  // Lifts and flights under way are cut short: every prop lands on its starting place at once.
  for (Spiral* spiral : spirals) spiral->StopAllRoutines();
  for (const PropPlace& place : startPlaces_) {
    if (!place.prop || !place.parent) continue;
    Transform& t = place.prop->transform();
    Tweens::Kill(place.prop->gameObject());
    t.SetParent(place.parent.Get(), false);
    t.SetLocalPosition(place.position);
    t.SetLocalRotation(place.rotation);
  }
  _currentSpiral.Reset();
  _nextSpiral.Reset();
  _finishCount = 0;
  for (Spiral* spiral : spirals) {
    spiral->ForgetSorted();
    spiral->SetDefaultSettings();  // a spiral sorted at the start counts again
  }
  IsCanTouch = InMinigame();
  ShowWayOut();
  Log::Info(gameObject().name + ": the puzzle starts over");
}

bool SortControl::StartIsSolvable() const {
  std::vector<SpiralProps> spirals;
  for (Spiral* spiral : GetComponentsInChildren<Spiral>(true)) {
    // Despite the const, this calls SetDefaultSettings on each spiral, inactive ones included,
    // before its kinds are read.
    spiral->SetDefaultSettings();
    spirals.push_back(spiral->Kinds());
  }
  // A failed check is only logged: Start ignores the result and the puzzle can still be opened.
  if (SolveSort(spirals)) return true;
  Log::Error(transform().Path() + ": the sort puzzle cannot be finished from " + DescribeSpirals(spirals) +
             "; change the props' starting places");
  return false;
}

void SortControl::Update() {
  if (!AcceptsTaps() || !ScenePressBegan()) return;
  Collider* hit = ColliderUnderPointer(kRayLength, _layer);
  if (!hit) return;
  // The search goes up the hierarchy, so the collider hit may sit on a child of the spiral.
  if (Spiral* spiral = hit->GetComponentInParent<Spiral>()) TapSpiral(*spiral);
}

// AcceptsTaps is tested in Update and not here, so a direct caller has to wait until a lift or
// move is over.
void SortControl::TapSpiral(Spiral& spiral) {
  if (!_currentSpiral) {
    if (spiral.IsAllSorted) return;
    _currentSpiral = &spiral;
    IsCanTouch = false;  // until the lift is over
    spiral.FirstTouchSpiral();
    return;
  }
  Spiral& selected = *_currentSpiral;
  _nextSpiral = &spiral;
  // Tapping the selected spiral again makes this true, which rules out a move and puts the lifted
  // props back down.
  const bool same = &selected == &spiral;
  // An empty target takes the move even from an empty selection (nothing moves, both are rescanned).
  const bool fits = !same && !spiral.IsAllSorted && spiral.PropCount < kSpiralCapacity;
  const bool matches =
      spiral.IsEmpty() || (!selected.IsEmpty() && ResolveSecondTap(selected.Kinds(), spiral.Kinds(), false) == SecondTap::Move);
  const bool move = fits && matches;
  if (move) {
    IsCanTouch = false;  // until the last prop has landed and both spirals are rescanned
    spiral.CombineProps(selected, selected.SamePropCount, selected.TakeCombineProps());
  } else {
    // Unlike a move, this branch leaves IsCanTouch as it is.
    selected.DownCombineList();
  }
  // Dropped after a move and a put-down alike, so the next tap selects again.
  _currentSpiral.Reset();
  _nextSpiral.Reset();
}

void SortControl::InputBack() {
  if (!InMinigame()) return;
  IsCanTouch = true;
  ShowWayOut();
}

void SortControl::CheckFinish() {
  // Counts before testing, so a spiral reported while the puzzle is closed still adds to the
  // total. Nothing here resets it between visits.
  ++_finishCount;
  if (_finishCount < kSortedToFinish || !InMinigame()) return;
  ExitMiniGame(0);
}

void SortControl::EnterMinigame(float delay) {
  if (InMinigame()) return;
  Minigame::EnterMinigame(0);
  (void)delay;
  if (_cam) _cam->SetActive(true);
  Present(_downShelf.Get(), _downShelfPos, _downShelfRot, 0.2f, 0.25f);
  Present(_upShelf.Get(), _upShelfPos, _upShelfRot, 0.45f, 0.25f);
  if (hand) {
    Ref<GameObject> shown = hand.Get();
    Tweens::DelayedCall(1, [shown] { if (shown) shown->SetActive(true); }, true).SetLink(*this);
  }
  // A puzzle sorted on an earlier visit could never end again: it is laid out afresh. One left
  // at a dead end (a visit cut short) offers its way out at once.
  if (_finishCount >= kSortedToFinish) StartOver();
  ShowWayOut();
}

void SortControl::ExitMiniGame(float delay) {
  if (!InMinigame()) return;
  Minigame::ExitMiniGame(0);
  (void)delay;
  Present(_upShelf.Get(), _normalPosUp, glm::vec3(0), 0, 1.25f);
  Present(_downShelf.Get(), _normalPosDown, glm::vec3(0), 0, 0.7f);
  if (_confeti) _confeti->Play();
  if (startOver) startOver->SetActive(false);
  // Also when the puzzle is cut short (the window lost focus): the real shelf comes back.
  if (opener) opener->DeactiveFakeMinigame();
}

void SortControl::Describe(nlohmann::json& out) const {
  Minigame::Describe(out);
  out["sort"] = {{"finished", _finishCount},
                 {"selected", _currentSpiral ? _currentSpiral->gameObject().name : std::string()},
                 {"deadEnd", AtDeadEnd()}};
}

}  // namespace grocer

using grocer::SortControl;
GROCER_COMPONENT(SortControl, t) {
  t.Inherit("Minigame");
  t.Field("_layer", &SortControl::_layer);
  t.Field("_upShelf", &SortControl::_upShelf);
  t.Field("_downShelf", &SortControl::_downShelf);
  t.Field("_upShelfPos", &SortControl::_upShelfPos);
  t.Field("_upShelfRot", &SortControl::_upShelfRot);
  t.Field("_downShelfPos", &SortControl::_downShelfPos);
  t.Field("_downShelfRot", &SortControl::_downShelfRot);
  t.Field("_normalPosUp", &SortControl::_normalPosUp);
  t.Field("_normalPosDown", &SortControl::_normalPosDown);
  t.Field("_cam", &SortControl::_cam);
  t.Field("hand", &SortControl::hand);
  t.Field("_confeti", &SortControl::_confeti);
  t.Field("startOver", &SortControl::startOver);
  t.Method("StartOver", &SortControl::StartOver);
}
