/*
 * Opens the shelf mini-game from the store, doing nothing if it is unset or already running. The
 * parent and then the mini-game are activated before entry, since an object under an inactive
 * parent stays inactive.
 */
#include "minigames/shelf_minigame.h"

#include "minigames/minigame.h"
#include "platform/component_type.h"

namespace grocer {

void ShelfMinigame::ActiveMiniGame() {
  if (!shelveMiniGame || shelveMiniGame->InMinigame()) return;
  if (Transform* parent = shelveMiniGame->transform().parent()) parent->gameObject().SetActive(true);
  shelveMiniGame->gameObject().SetActive(true);
  shelveMiniGame->EnterMinigame(0);
}

}  // namespace grocer

using grocer::ShelfMinigame;
GROCER_COMPONENT(ShelfMinigame, t) {
  t.Field("shelveMiniGame", &ShelfMinigame::shelveMiniGame);
  t.Required("shelveMiniGame");
  t.Method("ActiveMiniGame", &ShelfMinigame::ActiveMiniGame);
}
