#include "expansion/store_stage.h"

#include "platform/component_type.h"

using grocer::StoreStage;
GROCER_COMPONENT(StoreStage, t) {}
