#include "quests/counting_quests.h"

#include <nlohmann/json.hpp>

#include "checkout/check_out.h"
#include "cleaning/dirt_controller.h"
#include "customers/bascet.h"
#include "expansion/shelve_unlock_area.h"
#include "platform/component_type.h"
#include "platform/log.h"
#include "products/shelves.h"
#include "products/shelves_manager.h"
#include "quests/quest_manager.h"
#include "upgrades/upgrade.h"
#include "upgrades/upgrade_button.h"
#include "upgrades/upgrade_panel_button.h"

namespace grocer {

std::string CountingQuest::TargetNumberText() const { return std::to_string(Target()); }

// Current() returns a reference to the subclass's own counter, so this changes that field
// directly. The raise comes before CountChanged so that the goal is tested on the new number: at 2
// of 3, the next event gives 3 and meets the target.
void CountingQuest::CountOne() {
  ++Current();
  CountChanged(*this);
}

// With no checkout set, nothing is joined and no sale is counted.
void TargetCountQuest::Subscribe() {
  if (checkOut) checkOut->sellItem.Add(this, &TargetCountQuest::Sold);
}
void TargetCountQuest::Unsubscribe() {
  if (checkOut) checkOut->sellItem.Remove(this, &TargetCountQuest::Sold);
}

void CleanQuest::Subscribe() {
  if (dirtController) dirtController->clean.Add(this, &CleanQuest::Cleaned);
}
void CleanQuest::Unsubscribe() {
  if (dirtController) dirtController->clean.Remove(this, &CleanQuest::Cleaned);
}

void UpgradeQuest::Subscribe() {
  if (upgrade) upgrade->OnUpgrade.Add(this, &UpgradeQuest::Upgraded);
  if (revealButton) revealButton->UnlockUpgradBtn();
}
void UpgradeQuest::Describe(nlohmann::json& out) const {
  TargetQuest::Describe(out);
  if (upgrade && upgrade->upgradeButton) {
    out["questStep"]["upgradeButton"] = upgrade->upgradeButton->transform().Path();
    // The card may sit on a closed tab, out of sight: its price is told here.
    out["questStep"]["upgradeCost"] = upgrade->NextCost();
  }
}

void UpgradeQuest::Unsubscribe() {
  if (upgrade) upgrade->OnUpgrade.Remove(this, &UpgradeQuest::Upgraded);
}

// Each basket joined is copied to watched_, so a later change to bascets does not leave a handler
// behind on a basket taken out of the list.
void MultipleBaskets::Subscribe() {
  watched_.clear();
  for (const Ref<Bascet>& bascet : bascets)
    if (bascet) {
      bascet->grapped.Add(this, &MultipleBaskets::Grapped);
      watched_.push_back(bascet);
    }
}
void MultipleBaskets::Unsubscribe() {
  for (const Ref<Bascet>& bascet : watched_)
    if (bascet) bascet->grapped.Remove(this, &MultipleBaskets::Grapped);
  watched_.clear();
}

// The shelves come from the manager rather than from the scene's settings of this step. With no
// manager, watched_ stays empty and no refill is counted.
void MultiplaRefillQuest::Subscribe() {
  watched_.clear();
  ShelvesManager* manager = ShelvesManager::Instance();
  if (!manager) return;
  for (const Ref<Shelves>& shelf : manager->shelves)
    if (shelf) {
      shelf->itemAdded.Add(this, &MultiplaRefillQuest::Refilled);
      watched_.push_back(shelf);
    }
}
// Works from watched_ alone, so it needs neither the manager nor an unchanged shelf list.
void MultiplaRefillQuest::Unsubscribe() {
  for (const Ref<Shelves>& shelf : watched_)
    if (shelf) shelf->itemAdded.Remove(this, &MultiplaRefillQuest::Refilled);
  watched_.clear();
}

// Null entries are skipped and add nothing, while a zone listed twice counts twice: zones A, A and
// B with only A bought give 2.
int MultipleShelfType::CheckShelfs() const {
  int bought = 0;
  for (const Ref<ShelveUnlockArea>& zone : neededUnlockObject)
    if (zone && zone->Unlocked()) ++bought;
  return bought;
}

// Zones bought earlier are counted here, before any event comes. An inactive step leaves the
// mission counter alone.
void MultipleShelfType::Start() {
  if (!active) return;
  currentIndex = CheckShelfs();
  if (QuestManager* quests = QuestManager::Instance()) quests->UpdateCountText();
}

void MultipleShelfType::BuyingShelf() {
  Log::Debug("Actionnn");
  currentIndex = CheckShelfs();
  CountChanged(*this);
}

// No copy is kept here, so neededUnlockObject must hold the same zones until Unsubscribe.
void MultipleShelfType::Subscribe() {
  for (const Ref<ShelveUnlockArea>& zone : neededUnlockObject)
    if (zone) zone->onBuy.AddListener(this, &MultipleShelfType::BuyingShelf);
}
void MultipleShelfType::Unsubscribe() {
  for (const Ref<ShelveUnlockArea>& zone : neededUnlockObject)
    if (zone) zone->onBuy.RemoveListener(this, &MultipleShelfType::BuyingShelf);
}

}  // namespace grocer

using namespace grocer;
GROCER_COMPONENT(TargetCountQuest, t) {
  t.Inherit("TargetQuest");
  t.Field("currentCount", &TargetCountQuest::currentCount);
  t.Field("targetCount", &TargetCountQuest::targetCount);
  t.Field("checkOut", &TargetCountQuest::checkOut);
}
GROCER_COMPONENT(CleanQuest, t) {
  t.Inherit("TargetQuest");
  t.Field("currentCount", &CleanQuest::currentCount);
  t.Field("targetCount", &CleanQuest::targetCount);
  t.Field("dirtController", &CleanQuest::dirtController);
}
GROCER_COMPONENT(UpgradeQuest, t) {
  t.Inherit("TargetQuest");
  t.Field("targetCount", &UpgradeQuest::targetCount);
  t.Field("currentLevel", &UpgradeQuest::currentLevel);
  t.Field("upgrade", &UpgradeQuest::upgrade);
  t.Field("revealButton", &UpgradeQuest::revealButton);
}
GROCER_COMPONENT(MultipleBaskets, t) {
  t.Inherit("TargetQuest");
  t.Field("currentIndex", &MultipleBaskets::currentIndex);
  t.Field("targetIndex", &MultipleBaskets::targetIndex);
  t.Field("bascets", &MultipleBaskets::bascets);
}
GROCER_COMPONENT(MultiplaRefillQuest, t) {
  t.Inherit("TargetQuest");
  t.Field("currentIndex", &MultiplaRefillQuest::currentIndex);
  t.Field("targetIndex", &MultiplaRefillQuest::targetIndex);
}
GROCER_COMPONENT(MultipleShelfType, t) {
  t.Inherit("TargetQuest");
  t.Field("currentIndex", &MultipleShelfType::currentIndex);
  t.Field("targetIndex", &MultipleShelfType::targetIndex);
  t.Field("neededUnlockObject", &MultipleShelfType::neededUnlockObject);
}
