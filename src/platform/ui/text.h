// Text: a label of the interface: the balance, prices and levels on upgrade buttons, the quest
// line, counts over customers' heads, floating "+N" income. Drawn with DejaVu Sans when the
// system has it (ImGui's own font otherwise).
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/field_names.h"

namespace grocer {

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

class Text : public Component {
 public:
  std::string text;
  float fontSize = 40;                             ///< canvas units (line height)
  Color color = Color::White();
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool bold = false;
  bool wrap = true;                                ///< break lines at the rect's width
  bool shrinkToFit = false;                        ///< smaller font when the text does not fit
  float outlineWidth = 0;                          ///< canvas units; 0 = no outline
  Color outlineColor = Color(0, 0, 0, 0.75f);
  bool raycastTarget = false;                      ///< labels let touches through by default

  void SetText(const std::string& value) { text = value; }
  void SetColor(const Color& c) { color = c; }

  void Describe(nlohmann::json& out) const override;
};

}  // namespace grocer

GROCER_ENUM_NAMES(grocer::TextAlignment, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
