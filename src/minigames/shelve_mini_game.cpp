#include "minigames/shelve_mini_game.h"

#include <nlohmann/json.hpp>

#include "customers/popularity_control.h"
#include "minigames/hand.h"
#include "minigames/pointer_pick.h"
#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/scene_loader.h"
#include "platform/transform_tweens.h"
#include "products/crate.h"
#include "products/shelves.h"

namespace grocer {

void ShelveMiniGame::EnterMinigame(float delay) {
  if (InMinigame()) return;
  Minigame::EnterMinigame(delay);
  // A second opening starts from the first slot again: the slots already stocked get a throw and
  // stay as they are, instead of the count running past the end of the shelf.
  count = 0;
  CanTapTap = false;
  if (_hand) _hand->gameObject().SetActive(false);
  Tweens::DelayedCall(kStartDelay, [this] {
    if (!InMinigame()) return;
    TakeCrate();
    if (_hand) {
      _hand->gameObject().SetActive(true);
      handPulse_.Kill();
      _hand->SetLocalScale(glm::vec3(1));
      handPulse_ = PulseForever(*_hand, kHandPulse, kHandPulseSeconds);
    }
    CanTapTap = true;
  }, true).SetLink(*this);
}

void ShelveMiniGame::ExitMiniGame(float delay) {
  if (!InMinigame()) return;
  CanTapTap = false;
  Minigame::ExitMiniGame(delay);
  if (_hand) _hand->gameObject().SetActive(false);
}

void ShelveMiniGame::TakeCrate() {
  if (!_crate) return;
  for (const CrateSides& side : _crate->crateSides) {
    if (!side.sideTransform) continue;
    Tweens::LocalRotate(*side.sideTransform, side.targetRot, side.time)
        .SetDelay(side.delay)
        .SetEase(side.ease)
        .SetRealTime()
        .SetLink(*this);
  }
  _crate->opened = true;
}

void ShelveMiniGame::Update() {
  if (!CanTapTap || !AcceptsTaps() || !ScenePressBegan() || !_shelve) return;
  ProductTransfer(*_shelve);
}

void ShelveMiniGame::ProductTransfer(Shelves& shelve) {
  const std::vector<Ref<Transform>> slots = shelve.baseItemList;
  if (shelve.AvaibleCount() >= shelve.SlotCount() || slots.empty()) {
    CanTapTap = false;
    ExitMiniGame(0);
    gameObject().SetActive(false);
    return;
  }
  shelve.filling = true;
  shelve.SetToGettingItemCount(shelve.SlotCount() + shelve.toGettingItemCount() - shelve.AvaibleCount());
  // Past the end (a slot was emptied meanwhile) the first empty slot is next.
  Ref<Transform> slot = count < static_cast<int>(slots.size()) ? slots[count] : Ref<Transform>();
  if (!slot) {
    std::vector<Transform*> empty = shelve.EmptySlots();
    if (!empty.empty()) slot = empty.front();
  }
  if (slot) shelve.AddItem(slot.Get());
  const int sib = _crate ? _crate->transform().GetSiblingIndex() : 0;
  if (_crate) ++_crate->fakeCount;
  if (slot) ProductJumps(slot, 0, sib);
  ++count;
  Ref<Shelves> shelf(&shelve);
  Tweens::DelayedCall(0.05f, [shelf] {
    if (!shelf) return;
    shelf->itemAdded.Invoke();
    shelf->HappyEmoji();
    shelf->filling = false;
  }, true).SetLink(*this);
}

void ShelveMiniGame::ProductJumps(Ref<Transform> item, float delay, int sib) {
  if (delay > 0) {
    Tweens::DelayedCall(delay, [this, item, sib] { ProductJumps(item, 0, sib); }, true).SetLink(*this);
    return;
  }
  if (!item || !_crate) return;
  // A copy of the slot's model flies from the crate; the slot's own model shows when it lands.
  // The flight belongs to the copy, not to the mini-game, so the last product still lands when
  // the tap after it closes the mini-game.
  GameObject* copy = Instantiate(item->gameObject(), nullptr);
  if (!copy) return;
  copy->transform().SetPosition(_crate->transform().position() + glm::vec3(0, 0.3f, 0));
  copy->transform().SetRotation(glm::quat(1, 0, 0, 0));
  copy->transform().SetLocalScale(item->lossyScale());
  copy->SetActive(true);
  Transform& crate = _crate->transform();
  Tweens::Complete(crate);
  Tweens::ScaleY(crate, -0.25f, 0.07f).SetRelative().SetLoops(2, LoopType::Yoyo).SetRealTime();
  Ref<GameObject> flying(copy);
  Tweens::Jump(copy->transform(), item->position(), kThrowHeight * static_cast<float>(sib + 1), 1, kThrowSeconds)
      .SetEase(Ease::Linear)
      .SetRealTime()
      .OnComplete([item, flying] {
        if (PopularityControl* popularity = PopularityControl::Instance()) popularity->AddPopularity(kLandPopularity);
        if (item) item->gameObject().SetActive(true);
        if (flying) Engine::Instance().scene().Destroy(*flying);
      });
}

void ShelveMiniGame::Describe(nlohmann::json& out) const {
  Minigame::Describe(out);
  out["shelfFill"] = {{"count", count}, {"canTap", CanTapTap}};
}

}  // namespace grocer

using grocer::ShelveMiniGame;
GROCER_COMPONENT(ShelveMiniGame, t) {
  t.Inherit("Minigame");
  t.Field("_crate", &ShelveMiniGame::_crate);
  t.Field("_shelve", &ShelveMiniGame::_shelve);
  t.Field("_hand", &ShelveMiniGame::_hand);
  t.Required("_crate");
  t.Required("_shelve");
}
