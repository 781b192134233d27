#include "cleaning/dirt_controller.h"

#include "platform/component_type.h"

using grocer::DirtController;
GROCER_COMPONENT(DirtController, t) {}
