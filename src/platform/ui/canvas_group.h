// CanvasGroup: fades and locks a whole branch of the interface at once. The upgrade panel, the
// settings panel and the hidden upgrade buttons use it: alpha multiplies down the tree, and a
// group can stop its buttons from working or let touches pass through to the store behind.
#pragma once

#include "platform/component.h"

namespace grocer {

class CanvasGroup : public Component {
 public:
  float alpha = 1;               ///< multiplies the alpha of everything below [Limit: 0..1]
  bool interactable = true;      ///< false: buttons below ignore touches (and look disabled)
  bool blocksRaycasts = true;    ///< false: touches pass through everything below
  bool ignoreParentGroups = false;

  void SetAlpha(float value) { alpha = value; }
  void SetInteractable(bool value) { interactable = value; }
  void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
};

}  // namespace grocer
