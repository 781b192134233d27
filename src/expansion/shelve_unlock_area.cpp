#include "expansion/shelve_unlock_area.h"

#include <algorithm>

#include "core/saved_keys.h"
#include "customers/customer_produck_control.h"
#include "expansion/zone_parts.h"
#include "platform/component_type.h"
#include "platform/physics/collider.h"
#include "platform/player_prefs.h"
#include "products/shelves.h"
#include "products/shelves_manager.h"

namespace grocer {

void ShelveUnlockArea::SetObstacle(bool enabled) { SetObstacleEnabled(obstacle.Get(), enabled); }

void ShelveUnlockArea::ReportType() {
  if (shelvesType == ShelveType::Recycle) return;
  if (CustomerProduckControl* demand = CustomerProduckControl::Instance()) demand->IncreaseProduct(shelvesType);
}

void ShelveUnlockArea::StartKind() {
  ShelvesManager* manager = ShelvesManager::Instance();
  if (shelveIcon && manager) shelveIcon->SetSprite(manager->IconOf(shelvesType));
  if (Unlocked()) {
    if (currentShelves) currentShelves->gameObject().SetActive(true);
    SetTriggerVolume(false);
    SetObstacle(true);
    if (buyImage) buyImage->SetActive(false);
    if (fillArea) fillArea->SetActive(true);
    ReportType();
    return;
  }
  // A hidden shelf never starts, so it cannot list itself: the zone lists it for the customers.
  if (manager && currentShelves) manager->AddShelf(*currentShelves);
  if (buyImage) buyImage->SetActive(true);
  if (fillArea) fillArea->SetActive(false);
  if (currentShelves) currentShelves->gameObject().SetActive(false);
  SetTriggerVolume(true);
  SetObstacle(false);
}

void ShelveUnlockArea::Buy() {
  SetUnlock(1);
  if (currentShelves) {
    if (currentShelves->shelveType == ShelveType::Recycle) PlayerPrefs::SetInt(SavedKeys::ContentUnlockRecycleBin, 1);
    // The butcher counter is a shelf of its own class; known by its registered name.
    const ComponentType* butcher = ComponentRegistry::Instance().Find("MeatArea");
    if (butcher && butcher->isInstance(*currentShelves)) PlayerPrefs::SetInt(SavedKeys::ContentUnlockButcher, 1);
  }
  // The shelf lists itself again when it starts, now that it is shown.
  if (ShelvesManager* manager = ShelvesManager::Instance()) {
    auto& list = manager->shelves;
    auto it = std::find_if(list.begin(), list.end(), [&](const Ref<Shelves>& s) { return s == currentShelves; });
    if (it != list.end()) list.erase(it);
  }
  if (buyImage) buyImage->SetActive(false);
  if (fillArea) fillArea->SetActive(true);
  if (!currentShelves) return;
  Shelves& shelf = *currentShelves;
  GrowIn(shelf.transform(), kGrowSeconds);
  if (obstacle)
    for (Collider* c : obstacle->GetComponents<Collider>()) c->SetEnabled(true);
  ReportType();
  SetTriggerVolume(false);
  // A newly bought shelf starts full.
  for (auto& slot : shelf.baseItemList) {
    if (!slot) continue;
    slot->gameObject().SetActive(true);
    shelf.AddItem(slot.Get());
  }
  shelf.SetToGettingItemCount(static_cast<int>(shelf.baseItemList.size()));
  SetNavObstacleEnabled(obstacle.Get(), true);
}

const GameObject* ShelveUnlockArea::SoldObject() const {
  return currentShelves ? &currentShelves->gameObject() : nullptr;
}

}  // namespace grocer

using grocer::ShelveUnlockArea;
GROCER_COMPONENT(ShelveUnlockArea, t) {
  t.Inherit("BuyTrigger");
  t.Field("shelveIcon", &ShelveUnlockArea::shelveIcon);
  t.Field("obstacle", &ShelveUnlockArea::obstacle);
  t.Field("shelvesType", &ShelveUnlockArea::shelvesType);
  t.Field("currentShelves", &ShelveUnlockArea::currentShelves);
  t.Field("shelvePos", &ShelveUnlockArea::shelvePos);
  t.Field("fillArea", &ShelveUnlockArea::fillArea);
}
