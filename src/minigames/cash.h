// Cash: marks a bill or coin copy lying on the till's counter, with its value and the place in the
// drawer it flies back to when it is taken back.
#pragma once

#include <glm/vec3.hpp>

#include "platform/component.h"

namespace grocer {

class Cash : public Component {
 public:
  glm::vec3 FirstPost{0};  ///< local place where it was copied (its compartment in the drawer)
  int MoneyCount = 0;      ///< money units
};

}  // namespace grocer
