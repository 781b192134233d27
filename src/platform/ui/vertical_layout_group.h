// VerticalLayoutGroup: stacks the shown children of a UI element from its top edge down, one row
// under the other, each centred across. Rows that are hidden take no room, so a page whose rows
// appear as the store grows (the staff tab of the upgrade panel) never shows a hole.
#pragma once

#include "platform/component.h"

namespace grocer {

class VerticalLayoutGroup : public Component {
 public:
  float paddingTop = 0;  ///< canvas units from the group's top edge to the first row
  float spacing = 0;     ///< canvas units between two rows
  int firstChild = 0;    ///< children before this index keep their own place (decorations)

  // Rows come and go between frames; placing them before drawing keeps the stack closed.
  void LateUpdate() override { Arrange(); }
  void Arrange();
};

}  // namespace grocer
