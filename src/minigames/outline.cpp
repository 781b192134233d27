/*
 * Switches the renderers at and below this object, inactive children included, along with the
 * component itself.
 */
#include "minigames/outline.h"

#include "platform/component_type.h"
#include "platform/render/renderer.h"

namespace grocer {

void Outline::Show(bool shown) {
  for (Renderer* r : GetComponentsInChildren<Renderer>(true)) r->SetEnabled(shown);
}

}  // namespace grocer

using grocer::Outline;
GROCER_COMPONENT(Outline, t) {}
