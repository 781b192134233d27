/*
 * Hides a stage's temporary pieces in one pass, skipping empty references, and registers the
 * stage's two piece lists, its walls and the hiding call by name.
 */
#include "expansion/store_stage.h"

#include "platform/component_type.h"
#include "platform/game_object.h"

namespace grocer {

void StoreStage::DisableObject() {
  for (auto& piece : visualDisableObj)
    if (piece) piece->SetActive(false);
}

}  // namespace grocer

using grocer::StoreStage;
GROCER_COMPONENT(StoreStage, t) {
  t.Field("visualDisableObj", &StoreStage::visualDisableObj);
  t.Field("comingObject", &StoreStage::comingObject);
  t.Field("myInvisibleWalls", &StoreStage::myInvisibleWalls);
  t.Method("DisableObject", &StoreStage::DisableObject);
}
