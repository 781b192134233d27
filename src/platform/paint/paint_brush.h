// PaintBrush: a round brush carried by an object (the mop's head, later the vacuum). Every frame
// it is active it paints every active mask it touches; while the mop hangs on its stand the brush
// is switched off with it.
#pragma once

#include "platform/component.h"

namespace grocer {

class PaintBrush : public Component {
 public:
  float radius = 0.35f;  ///< world units

  void Update() override { PaintAll(); }
  // Stamps onto every active mask under the brush; returns the cells painted.
  int PaintAll();
};

}  // namespace grocer
