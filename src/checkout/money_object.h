// MoneyObject: one slot of a money pile. It holds at most one note, as its child; the slots'
// sibling order is the order the pile stacks up in.
#pragma once

#include "platform/component.h"

namespace grocer {

class MoneyObject : public Component {
 public:
  bool isEmpty = true;  ///< no note sits here

  bool HasNote() const;  ///< a note is here: a child and not marked empty
};

}  // namespace grocer
