// UILayer: the interface's layers, in the one order used for drawing (first = bottom) and, turned
// round, for touches (last = first asked). Every element is on one layer: an InterfaceLayer on it
// or on an element above it says which, otherwise its canvas decides (a floor sign is part of the
// world, a label over a zone is a world label, a screen canvas is the HUD). A modal element (the
// upgrade, settings, offer and day-end panels; a full-screen advert) takes every touch inside its
// rect from the layers below it, whatever its own images catch.
#pragma once

#include "platform/component.h"
#include "platform/field_codec.h"

namespace grocer {

// The order of this list is the order of the layers.
enum class UILayer { World, Labels, Hud, Guidance, Panels, Adverts, System };

const char* UILayerName(UILayer layer);

class InterfaceLayer : public Component {
 public:
  UILayer layer = UILayer::Hud;
  bool modal = false;  ///< blocks touches to the layers below inside its rect
};

}  // namespace grocer

GROCER_ENUM_NAMES(grocer::UILayer, "world", "labels", "hud", "guidance", "panels", "adverts", "system");
