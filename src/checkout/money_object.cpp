/*
 * Tells whether a pile slot holds a note, which needs its flag and its child to agree.
 */
#include "checkout/money_object.h"

#include "platform/component_type.h"
#include "platform/game_object.h"

namespace grocer {

bool MoneyObject::HasNote() const { return !isEmpty && transform().childCount() > 0; }

}  // namespace grocer

using grocer::MoneyObject;
GROCER_COMPONENT(MoneyObject, t) { t.Field("isEmpty", &MoneyObject::isEmpty); }
