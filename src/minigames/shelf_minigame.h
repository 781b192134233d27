// ShelfMinigame: the store's hook for the shelf-filling mini-game: opening it shows the mini-game
// and enters it.
#pragma once

#include "platform/component.h"

namespace grocer {

class Minigame;

class ShelfMinigame : public Component {
 public:
  Ref<Minigame> shelveMiniGame;  ///< the controller to open

  void ActiveMiniGame();
};

}  // namespace grocer
