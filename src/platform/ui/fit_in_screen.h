// FitInScreen: a panel that must be seen whole. When its rect does not fit inside its canvas (a
// portrait panel on a landscape screen) it is shrunk about its centre until it does, and moved
// back inside, so its header and close button never leave the screen. A panel may also name
// elements it must leave in view (the balance, the button that closes it): when it would cover
// one, it takes the largest room beside, above or below them instead, or, kept in place, shrinks
// towards its pivot until it covers none (the quest panel beside the meters on a 4:3 tablet).
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/rect_transform.h"

namespace grocer {

class FitInScreen : public Component {
 public:
  float margin = 24;                       ///< canvas units kept free between the panel and the canvas's edges
  std::vector<Ref<GameObject>> keepClear;  ///< elements left uncovered while they are shown
  bool keepPlace = false;                  ///< shrink towards the pivot rather than move

  // Where a panel of `size` around `centre` goes inside `area` (screen pixels, y up), shrunk
  // no more than it must and moved as little as it can, overlapping none of `kept`, which it
  // leaves `gap` pixels of air. Among the rooms beside, above and below the kept rects the one
  // that lets it stay largest wins.
  static UIRect Place(const UIRect& area, const std::vector<UIRect>& kept, glm::vec2 size, glm::vec2 centre, float gap);
  // The largest share (at most 1) `rect` may keep, shrunk towards `pivot`, to overlap none of
  // `kept` with `gap` pixels of air.
  static float ShrinkInPlace(const UIRect& rect, glm::vec2 pivot, const std::vector<UIRect>& kept, float gap);
};

}  // namespace grocer
