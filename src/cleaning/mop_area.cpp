#include "cleaning/mop_area.h"

#include "platform/component_type.h"

using grocer::MopArea;
GROCER_COMPONENT(MopArea, t) {}
