/*
 * Registers each upgrade kind as a component under its own class name, with the fields and methods
 * Upgrade registers.
 */
#include "upgrades/upgrade_kinds.h"

#include "platform/component_type.h"

using namespace grocer;

// A new kind needs its class in the header and one line in the list below.
#define GROCER_UPGRADE_KIND(Kind) \
  GROCER_COMPONENT(Kind, t) { t.Inherit("Upgrade"); }

GROCER_UPGRADE_KIND(SpeedUpgrade)
GROCER_UPGRADE_KIND(CapacityUpgrade)
GROCER_UPGRADE_KIND(PlayerProfitUpgrade)
GROCER_UPGRADE_KIND(ProductTimeUpgrade)
GROCER_UPGRADE_KIND(ProductCapacityUpgrade)
GROCER_UPGRADE_KIND(CashierSpeedUpgrade)
GROCER_UPGRADE_KIND(CashierEnergyUpgrade)
GROCER_UPGRADE_KIND(AttendantSpeedUpgrade)
GROCER_UPGRADE_KIND(AttendantEnergyUpgrade)
GROCER_UPGRADE_KIND(HaulerSpeedUpgrade)
GROCER_UPGRADE_KIND(HaulerEnergyUpgrade)
GROCER_UPGRADE_KIND(HaulerCapacityUpgrade)
