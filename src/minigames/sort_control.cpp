/*
 * Plays the sort puzzle as pairs of taps: Update turns a press into a spiral, and TapSpiral lifts
 * props from the first one, then moves them to the second or puts them back. IsCanTouch is lowered
 * while props are lifted or moved and InputBack raises it again. CheckFinish counts sorted spirals
 * and closes the puzzle at the limit. Entering and leaving swing the two boards between their
 * puzzle and store poses.
 */
#include "minigames/sort_control.h"

#include <nlohmann/json.hpp>

#include "minigames/pointer_pick.h"
#include "minigames/sort_minigame.h"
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
  StartIsSolvable();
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
  if (InMinigame()) IsCanTouch = true;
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
  // Entry is immediate whatever delay the caller passes.
  Minigame::EnterMinigame(0);
  (void)delay;
  if (_cam) _cam->SetActive(true);
  // The lower board moves from 0.2 s to 0.45 s, and the upper one starts just then and ends at 0.7
  // s.
  Present(_downShelf.Get(), _downShelfPos, _downShelfRot, 0.2f, 0.25f);
  Present(_upShelf.Get(), _upShelfPos, _upShelfRot, 0.45f, 0.25f);
  if (hand) {
    Ref<GameObject> shown = hand.Get();
    Tweens::DelayedCall(1, [shown] { if (shown) shown->SetActive(true); }, true).SetLink(*this);
  }
  // Spirals sorted from the start count as soon as they are first scanned; the puzzle may also
  // have been left sorted by an earlier visit.
  if (_finishCount >= kSortedToFinish) {
    Log::Info(gameObject().name + ": the puzzle is already sorted");
  }
}

void SortControl::ExitMiniGame(float delay) {
  // Stops a second exit from replaying the confetti and calling the opener again.
  if (!InMinigame()) return;
  Minigame::ExitMiniGame(0);
  (void)delay;
  // Both boards start back at once, but the upper one takes 1.25 s and the lower one 0.7 s.
  Present(_upShelf.Get(), _normalPosUp, glm::vec3(0), 0, 1.25f);
  Present(_downShelf.Get(), _normalPosDown, glm::vec3(0), 0, 0.7f);
  if (_confeti) _confeti->Play();
  // Also when the puzzle is cut short (the window lost focus): the real shelf comes back.
  if (opener) opener->DeactiveFakeMinigame();
}

void SortControl::Describe(nlohmann::json& out) const {
  Minigame::Describe(out);
  out["sort"] = {{"finished", _finishCount}, {"selected", _currentSpiral ? _currentSpiral->gameObject().name : std::string()}};
}

}  // namespace grocer

using grocer::SortControl;
// opener is not among the fields, so it has to be assigned from code; ExitMiniGame accepts it
// being null.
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
}
