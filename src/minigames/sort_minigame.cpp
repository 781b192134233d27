/*
 * Swaps a shelf for a puzzle by toggling scene objects. Opening does nothing when no puzzle is set
 * or it is already running; otherwise it activates, links and enters the puzzle in that order.
 * Closing only brings the shelf back.
 */
#include "minigames/sort_minigame.h"

#include "minigames/minigame.h"
#include "minigames/sort_control.h"
#include "platform/component_type.h"
#include "products/shelves.h"

namespace grocer {

void SortMinigame::ActiveFakeMiniGame() {
  if (!minigame || minigame->InMinigame()) return;
  if (Transform* parent = minigame->transform().parent()) parent->gameObject().SetActive(true);
  minigame->gameObject().SetActive(true);
  if (shelves) shelves->gameObject().SetActive(false);
  // Set before EnterMinigame so the puzzle already knows its opener when it starts; other kinds of
  // Minigame are entered without this link.
  if (auto* puzzle = dynamic_cast<SortControl*>(minigame.Get())) puzzle->opener = this;
  minigame->EnterMinigame(0);
}

void SortMinigame::DeactiveFakeMinigame() {
  if (shelves) shelves->gameObject().SetActive(true);
}

}  // namespace grocer

using grocer::SortMinigame;
GROCER_COMPONENT(SortMinigame, t) {
  t.Field("minigame", &SortMinigame::minigame);
  t.Field("shelves", &SortMinigame::shelves);
  t.Required("minigame");
  t.Method("ActiveFakeMiniGame", &SortMinigame::ActiveFakeMiniGame);
  t.Method("DeactiveFakeMinigame", &SortMinigame::DeactiveFakeMinigame);
}
