#include "platform/ui/ui_layer.h"

#include "platform/component_type.h"

namespace grocer {

const char* UILayerName(UILayer layer) { return EnumNames<UILayer>::names[static_cast<size_t>(layer)]; }

}  // namespace grocer

using grocer::InterfaceLayer;

GROCER_COMPONENT(InterfaceLayer, t) {
  t.Field("layer", &InterfaceLayer::layer);
  t.Field("modal", &InterfaceLayer::modal);
}
