// UIElementReport: where an element of the interface is on the screen, as scripts and outside
// checks read it: its screen rectangle (pixels, origin top-left), its layer and whether its text
// fits its box. Only elements that draw something are reported.
#pragma once

#include <optional>
#include <string>

#include "platform/ui/ui_layout.h"

namespace grocer {

struct UIElementReport {
  UIRect rect;  ///< pixels, origin top-left, y down: min is the top-left corner
  UILayer layer = UILayer::Hud;
  bool textFits = true;
  bool hasText = false;
  UIRect ink;  ///< where its text's letters are (same axes as rect); empty without a text

  // The report of `node` on a screen `height` pixels tall; none when it draws nothing now.
  static std::optional<UIElementReport> Of(const UINode& node, int screenHeight);
  // Whether the text on `node` fits its box (true without a text).
  static bool TextFits(const UINode& node);
  // Screen pixels (y up) the text's lines cover, as they are aligned in the box.
  static UIRect TextInk(const UINode& node);
};

}  // namespace grocer
