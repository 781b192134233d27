// MopArea: the mop stand where the player takes the mop to clean dirt and puts it back. For now
// it only carries the stand's two notifications, which the mopping quests listen to; taking and
// returning the mop come with the cleaning feature.
#pragma once

#include "platform/component.h"
#include "platform/event.h"

namespace grocer {

class MopArea : public Component {
 public:
  Event<> takeMop;   ///< the player has taken the mop at the stand
  Event<> breakMop;  ///< the player has put the mop back at the stand
};

}  // namespace grocer
