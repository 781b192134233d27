// FitInScreen: a panel that must be seen whole. When its rect does not fit inside its canvas (a
// portrait panel on a landscape screen) it is shrunk about its centre until it does, and moved
// back inside, so its header and close button never leave the screen.
#pragma once

#include "platform/component.h"

namespace grocer {

class FitInScreen : public Component {
 public:
  float margin = 24;  ///< canvas units kept free between the panel and the canvas's edges
};

}  // namespace grocer
