#include "platform/ui/vertical_layout_group.h"

#include <algorithm>

#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"

namespace grocer {

void VerticalLayoutGroup::Arrange() {
  const auto& children = transform().children();
  float top = paddingTop;  // canvas units below the group's top edge
  for (size_t i = static_cast<size_t>(std::max(firstChild, 0)); i < children.size(); ++i) {
    GameObject& child = children[i]->gameObject();
    auto* row = child.GetComponent<RectTransform>();
    if (!child.activeSelf() || !row) continue;
    // Hung from the group's top edge by its own top, so its height alone decides the next row's place.
    row->anchorMin = row->anchorMax = {0.5f, 1.0f};
    row->pivot = {0.5f, 1.0f};
    row->anchoredPosition = {0, -top};
    top += row->sizeDelta.y + spacing;
  }
}

}  // namespace grocer

using grocer::VerticalLayoutGroup;
GROCER_COMPONENT(VerticalLayoutGroup, t) {
  t.Field("paddingTop", &VerticalLayoutGroup::paddingTop);
  t.Field("spacing", &VerticalLayoutGroup::spacing);
  t.Field("firstChild", &VerticalLayoutGroup::firstChild);
}
