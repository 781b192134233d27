/*
 * Binds the group's fields and setters to their scene names; the group itself only stores values
 * for others to read.
 */
#include "platform/ui/canvas_group.h"

#include "platform/component_type.h"

using grocer::CanvasGroup;

GROCER_COMPONENT(CanvasGroup, t) {
  t.Field("alpha", &CanvasGroup::alpha);
  t.Field("interactable", &CanvasGroup::interactable);
  t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  t.Method("SetAlpha", &CanvasGroup::SetAlpha);
  // Buttons need no notice of a change, since Button::IsInteractable reads the groups on each
  // call.
  t.Method("SetInteractable", &CanvasGroup::SetInteractable);
  t.Method("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
}
