// DirtController: owns the store's dirt spots, which customers' shopping darkens and the mop
// cleans. For now it only carries the notification of a cleaned spot, which the cleaning quest
// counts; the spots themselves come with the cleaning feature.
#pragma once

#include "platform/component.h"
#include "platform/event.h"

namespace grocer {

class DirtController : public Component {
 public:
  Event<> clean;  ///< a dirt spot has been cleaned
};

}  // namespace grocer
