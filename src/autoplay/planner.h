// Planner: what a sensible player does next, decided on a WorldView. Interface first (a panel that
// stops the store, a mini-game), then the current quest by its step kind and marker, then the
// store's upkeep: stock shelves from crates, wake staff, bank money, serve at a till without a
// cashier, pay into zones and buy upgrades by a simple priority, and open the next stage.
#pragma once

#include <set>
#include <string>

#include "autoplay/goal.h"
#include "autoplay/world_view.h"

namespace grocer::autoplay {

// The next goal for `world`. Mini-games are not decided here (see MinigamePlayer); in free play
// each ring not in `visitedSpots` is visited once to play its game.
Goal ChooseGoal(const WorldView& world, const std::set<std::string>& visitedSpots = {});

// Where an upgrade name ranks when money is spent on upgrades: lower is bought first.
int UpgradeRank(const std::string& name);

// The zone purchase worth paying into now, if any: the next stage once it is affordable, else an
// affordable zone small beside what that stage still needs. Null: keep saving.
const ZoneView* ZoneToBuy(const WorldView& world);

// The quests are done and the store has no further stage on offer.
bool IsComplete(const WorldView& world);

// The tab that shows a card of the upgrade panel: HUD/UpgradePanel/Pages/Products/... is on
// HUD/UpgradePanel/Tabs/ProductsTab ("" for a card outside the pages).
std::string UpgradeTabOf(const std::string& card);

// The upgrade to buy now with `budget`, or null. Beside a next stage on offer only small ones
// are bought (`besideStage`), so that saving for the stage comes first.
const UpgradeView* UpgradeToBuy(const WorldView& world, float budget, bool besideStage = true);

}  // namespace grocer::autoplay
