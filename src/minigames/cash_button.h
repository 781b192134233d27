// CashButton: a tappable thing of the till mini-game: a bill or coin compartment of the drawer, a
// return control, or a cash customer's money. A tap runs its scene calls; while they run it is the
// "tapping" button, so the calls that act on it (take a piece of this value) need no argument.
#pragma once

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

}  // namespace grocer
