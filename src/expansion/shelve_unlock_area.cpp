/*
 * Registers the shelf zone's product type, shelf and floor marker as scene fields; it adds no
 * behaviour.
 */
#include "expansion/shelve_unlock_area.h"

#include "platform/component_type.h"
#include "products/shelves.h"

using grocer::ShelveUnlockArea;
GROCER_COMPONENT(ShelveUnlockArea, t) {
  t.Field("shelvesType", &ShelveUnlockArea::shelvesType);
  t.Field("currentShelves", &ShelveUnlockArea::currentShelves);
  t.Field("fillArea", &ShelveUnlockArea::fillArea);
}
