// StoreStage: one stage of the store's growth (Stage0 is the first shop). Its scene name is part
// of the saved keys of everything under it (purchase zones, money piles). The stage's fly-in and
// its walkable surface come with the store's expansion.
#pragma once

#include "platform/component.h"

namespace grocer {

class StoreStage : public Component {};

}  // namespace grocer
