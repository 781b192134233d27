/*
 * Registers the label's fields and SetText with the component system by name, and puts the current
 * text into the object's JSON description.
 */
#include "platform/ui/text.h"

#include <nlohmann/json.hpp>

#include "platform/component_type.h"

namespace grocer {

// Sets one key and leaves other entries in `out` alone.
void Text::Describe(nlohmann::json& out) const { out["text"] = text; }

}  // namespace grocer

using grocer::Text;

GROCER_COMPONENT(Text, t) {
  t.Field("text", &Text::text);
  t.Field("fontSize", &Text::fontSize);
  t.Field("color", &Text::color);
  t.Field("alignment", &Text::alignment);
  t.Field("bold", &Text::bold);
  t.Field("wrap", &Text::wrap);
  t.Field("shrinkToFit", &Text::shrinkToFit);
  t.Field("outlineWidth", &Text::outlineWidth);
  t.Field("outlineColor", &Text::outlineColor);
  t.Field("raycastTarget", &Text::raycastTarget);
  t.Method("SetText", &Text::SetText);
}
