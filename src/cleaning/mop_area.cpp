/*
 * Turns standing on the mop stand into a single toggle. While the player is inside, each frame
 * adds to the ring; once it is full, the mop changes hands and the visit counts as used until
 * Enter is called again. Leaving early empties the ring.
 */
#include "cleaning/mop_area.h"

#include <nlohmann/json.hpp>

#include "platform/animator.h"
#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/time.h"
#include "platform/ui/image.h"
#include "player/player_trigger.h"

namespace grocer {

void MopArea::SetFill(float value) {
  fill = value;
  if (filledImage) filledImage->fillAmount = value;
}

void MopArea::Exit() {
  SetFill(0);
  playerEnter = false;
}

void MopArea::Update() {
  if (!playerEnter) return;
  // The toggle comes on the frame after the ring fills: with frames of 0.25 s, four fill it and
  // the fifth toggles.
  if (fill < 1) {
    SetFill(fill + Time::deltaTime / kToggleSeconds);
    return;
  }
  SetFill(0);
  Toggle();
  playerEnter = false;
}

bool MopArea::PlayerHoldsMop() {
  PlayerTrigger* player = PlayerTrigger::Instance();
  if (!player) return false;
  GameObject* mop = player->playerMop.Get();
  return mop ? mop->activeSelf() : player->holdingMop;
}

void MopArea::Toggle() {
  PlayerTrigger* player = PlayerTrigger::Instance();
  if (!player) return;
  GameObject* mop = player->playerMop.Get();
  if (PlayerHoldsMop()) {
    // Listeners run before the hands change, so PlayerHoldsMop still answers true to them here.
    breakMop.Invoke();
    if (player->myAnimator) player->myAnimator->SetTrigger("withoutMop");
    if (mop) mop->SetActive(false);
    player->holdingMop = player->holdingCrate = player->holdingBascet = false;
  } else {
    takeMop.Invoke();
    if (player->myAnimator) player->myAnimator->SetTrigger("withMop");
    if (mop) mop->SetActive(true);
    player->holdingMop = true;
  }
  if (standMop) standMop->SetActive(!player->holdingMop);
}

void MopArea::Describe(nlohmann::json& out) const { out["mopArea"] = {{"playerEnter", playerEnter}, {"fill", fill}}; }

}  // namespace grocer

using grocer::MopArea;
GROCER_COMPONENT(MopArea, t) {
  t.Field("filledImage", &MopArea::filledImage);
  t.Field("standMop", &MopArea::standMop);
  t.Method("Enter", &MopArea::Enter);
  t.Method("Exit", &MopArea::Exit);
}
