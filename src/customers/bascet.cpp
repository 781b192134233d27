/*
 * Registers the basket component and makes Grapped callable by name.
 */
#include "customers/bascet.h"

#include "platform/component_type.h"

using grocer::Bascet;
GROCER_COMPONENT(Bascet, t) { t.Method("Grapped", &Bascet::Grapped); }
