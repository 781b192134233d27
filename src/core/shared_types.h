// The small enums the whole store shares: product categories, kinds of purchase zone and kinds of
// rewarded boost. Their value names are part of saved keys, so they never change.
#pragma once

#include "platform/field_names.h"

namespace grocer {

enum class ShelveType {
  Disable = 0,
  Vegetable = 1,
  BreakFast = 2,
  CleningProduct = 3,
  Fruit = 4,
  Meat = 5,
  Fish = 6,
  Drink = 7,
  Chicken = 8,
  Frozen = 9,
  Automat = 10,  ///< vending machine
  Recycle = 11,  ///< recycle bin
};

enum class TriggerType { NewArea = 0, Worker = 1, Shelves = 2, CheckOut = 3, OrderArea = 4 };

enum class Reward { Off = 0, Capacity = 1, Skate = 2, Megaphone = 3 };

}  // namespace grocer

GROCER_ENUM_NAMES(grocer::ShelveType, "Disable", "Vegetable", "BreakFast", "CleningProduct", "Fruit", "Meat", "Fish",
                  "Drink", "Chicken", "Frozen", "Automat", "Recycle");
GROCER_ENUM_NAMES(grocer::TriggerType, "NewArea", "Worker", "Shelves", "CheckOut", "OrderArea");
GROCER_ENUM_NAMES(grocer::Reward, "Off", "Capacity", "Skate", "Megaphone");
