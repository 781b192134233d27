// SortMinigame: the store's hook for the sort puzzle. Opening it hides the real shelf the puzzle
// stands in for and starts the puzzle; when the puzzle ends the shelf shows again.
#pragma once

#include "platform/component.h"

namespace grocer {

class Minigame;
class Shelves;

class SortMinigame : public Component {
 public:
  Ref<Minigame> minigame;  ///< the puzzle
  Ref<Shelves> shelves;    ///< the store shelf the puzzle stands in for

  void ActiveFakeMiniGame();
  void DeactiveFakeMinigame();
};

}  // namespace grocer
