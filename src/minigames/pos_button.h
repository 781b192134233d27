// PosButton: a tappable thing of the card terminal: the customer's card or a key of the keypad. A
// tap remembers where it was (so the card can go back there), switches its glow off and runs its
// scene calls, during which it is the "tapping" button.
#pragma once

#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/scene_event.h"

namespace grocer {

class PosButton : public Component {
 public:
  SceneEvent myEvent;
  glm::vec3 savePos{0};     ///< world position when tapped
  glm::vec3 rot{0};         ///< world Euler degrees when tapped
  Ref<Transform> parent;    ///< parent when tapped

  void Tap();
  static PosButton* Tapping();
};

}  // namespace grocer
