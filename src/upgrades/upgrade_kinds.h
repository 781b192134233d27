// The twelve upgrades of the store. Each is a plain Upgrade; the kind only lets a component ask
// the upgrade manager for "the" upgrade it follows. Values, prices and names are scene data.
#pragma once

#include "upgrades/upgrade.h"

namespace grocer {

class SpeedUpgrade : public Upgrade {};            ///< the player's movement speed (value)
class CapacityUpgrade : public Upgrade {};         ///< crates and baskets the player carries (level)
class PlayerProfitUpgrade : public Upgrade {};     ///< income multiplier (value)
class ProductTimeUpgrade : public Upgrade {};      ///< seconds of the delivery bar (value)
class ProductCapacityUpgrade : public Upgrade {};  ///< crates per delivery: level + 1
class CashierSpeedUpgrade : public Upgrade {};     ///< seconds per serving step at every checkout
class CashierEnergyUpgrade : public Upgrade {};    ///< centre of a cashier's awake time, seconds
class AttendantSpeedUpgrade : public Upgrade {};   ///< seconds of work per item at the stations
class AttendantEnergyUpgrade : public Upgrade {};  ///< centre of the attendant's awake time, seconds
class HaulerSpeedUpgrade : public Upgrade {};      ///< the hauler's walking speed
class HaulerEnergyUpgrade : public Upgrade {};     ///< centre of a hauler's awake time, seconds
class HaulerCapacityUpgrade : public Upgrade {};   ///< crates per hauler trip: level + 1

}  // namespace grocer
