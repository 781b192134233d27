// The tappable things of the till mini-game. A CashButton is a bill or coin compartment of the
// drawer, a return control or a customer's money; a PosButton is the customer's card or a key of
// the card terminal and remembers where it was when tapped. A tap runs the button's scene calls;
// while they run, the button is the "tapping" one, so calls that act on it need no argument.
// Cash marks a bill or coin copy lying on the counter.
#pragma once

#include <glm/vec3.hpp>

#include "platform/component.h"
#include "platform/scene_event.h"

namespace grocer {

class CashButton : public Component {
 public:
  SceneEvent myEvent;   ///< run on a tap
  Ref<GameObject> cash; ///< the bill or coin model copied onto the counter
  int Money = 0;        ///< money units of one piece

  void Tap();
  static CashButton* Tapping();  ///< the button whose calls are running, or null
};

class PosButton : public Component {
 public:
  SceneEvent myEvent;
  glm::vec3 savePos{0};     ///< world position when tapped
  glm::vec3 rot{0};         ///< world Euler degrees when tapped
  Ref<Transform> parent;    ///< parent when tapped

  void Tap();
  static PosButton* Tapping();
};

class Cash : public Component {
 public:
  glm::vec3 FirstPost{0};  ///< local place where it was copied (its compartment in the drawer)
  int MoneyCount = 0;      ///< money units
};

}  // namespace grocer
