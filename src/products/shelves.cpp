/*
 * Tracks a shelf's stock in two ways that can differ for a while: the list of stocked slots, which
 * is also saved, and the models on show. A product in flight is in the list but still hidden, so
 * counting goes by the list, while taking and refilling go by the visible models. Stocking and
 * taking leave the reservable count alone; loading resets it to the full stock.
 */
#include "products/shelves.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/saved_keys.h"
#include "platform/component_type.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/render/particle_system.h"
#include "products/shelves_manager.h"

namespace grocer {

int ClampReservable(int value, int slotCount) { return std::clamp(value, 0, std::max(slotCount, 0)); }

void Shelves::SetToGettingItemCount(int value) { fakeGet = ClampReservable(value, SlotCount()); }

void Shelves::Start() {
  // Must come before the sum below, which needs the loaded count. With 2 slots in the save and 4
  // stocked before this start, 6 are loaded and 6 - 4 gives 2 restored.
  LoadAvaibleItems();
  // Slots stocked before the shelf first started (a shelf bought full this frame) are counted
  // already; the rest came from the save.
  flow.restored = AvaibleCount() - (flow.stocked - flow.taken - flow.cleared);
  if (ShelvesManager* manager = ShelvesManager::Instance()) manager->AddShelf(*this);
}

std::string Shelves::SlotKey(const Transform& item) const {
  return SavedKeys::ShelfSlot(SavedKeys::ShelfZoneNameOf(gameObject()), name(), item.gameObject().name);
}

bool Shelves::IsStocked(const Transform* item) const {
  return std::any_of(avaibleItems.begin(), avaibleItems.end(), [&](const auto& r) { return r.Get() == item; });
}

// Does not show the model. The key is written at once, so a product still in flight is stocked
// after a restart. A slot already stocked is ignored, which keeps the ledger from counting it
// twice.
void Shelves::AddItem(Transform* item) {
  if (!item || IsStocked(item)) return;
  avaibleItems.emplace_back(item);
  ++flow.stocked;
  PlayerPrefs::SetInt(SlotKey(*item), 1);
}

bool Shelves::TakeOff(Transform* item) {
  if (!item) return false;
  const bool stocked = IsStocked(item);
  // Also drops references to destroyed slots, which would otherwise keep counting as stock.
  std::erase_if(avaibleItems, [&](const auto& r) { return r.Get() == item || !r; });
  item->gameObject().SetActive(false);
  PlayerPrefs::SetInt(SlotKey(*item), 0);
  return stocked;
}

void Shelves::RemoveItem(Transform* item) {
  if (TakeOff(item)) ++flow.cleared;
}

void Shelves::LoadAvaibleItems() {
  avaibleItems.clear();
  for (const auto& slot : baseItemList) {
    if (!slot) continue;
    slot->gameObject().SetActive(false);
    // Slots are hidden first and shown again only for a saved 1, so the models match the save
    // whatever the scene had active.
    if (PlayerPrefs::GetInt(SlotKey(*slot)) == 1) {
      slot->gameObject().SetActive(true);
      avaibleItems.push_back(slot);
    }
  }
  SetToGettingItemCount(AvaibleCount());
}

bool Shelves::GetItem() {
  if (IsEmpty() || filling) return false;
  std::vector<Transform*> shown;
  // Chosen from the models on show, so a product in flight cannot be taken. A model shown without
  // being stocked is hidden by TakeOff, but it is not counted and the call returns false.
  for (const auto& slot : baseItemList)
    if (slot && slot->gameObject().activeSelf()) shown.push_back(slot.Get());
  if (shown.empty()) return false;
  if (!TakeOff(shown[static_cast<size_t>(Random::Range(0, static_cast<int>(shown.size())))])) return false;
  ++flow.taken;
  return true;
}

bool Shelves::Landing() const {
  return !IsEmpty() && std::none_of(avaibleItems.begin(), avaibleItems.end(),
                                    [](const auto& item) { return item && item->gameObject().activeSelf(); });
}

void Shelves::HappyEmoji() {
  if (!happyParticle || happyParticle->isPlaying()) return;
  if (PlayerPrefs::GetInt(SavedKeys::PopularityOpen) == 1) happyParticle->Play();
}

// True when no point is free, not as soon as one customer stands here: two of three points held
// gives false. A shelf without points gives true.
bool Shelves::IsCustomerShopping() const {
  return std::none_of(customerPoints.begin(), customerPoints.end(), [](const CustomerPoints& p) { return p.isEmpty; });
}

Transform* Shelves::GetShelveCustomerPoint() {
  for (CustomerPoints& p : customerPoints)
    if (p.isEmpty) {
      // Marked as held before it is handed out, so the next caller gets another point. It stays
      // held until RemoveCustomerFromShelve is called with the same transform.
      p.isEmpty = false;
      return p.point.Get();
    }
  return nullptr;
}

void Shelves::RemoveCustomerFromShelve(Transform* customerPoint) {
  for (CustomerPoints& p : customerPoints)
    if (p.point.Get() == customerPoint) p.isEmpty = true;
}

// A slot stocked but still in flight is hidden and so listed too; AddItem ignores it if it is
// stocked again.
std::vector<Transform*> Shelves::EmptySlots() const {
  std::vector<Transform*> empty;
  for (const auto& slot : baseItemList)
    if (slot && !slot->gameObject().activeSelf()) empty.push_back(slot.Get());
  return empty;
}

void Shelves::Describe(nlohmann::json& out) const {
  out["shelf"] = {{"type", EnumName(shelveType)},
                  {"stocked", AvaibleCount()},
                  {"slots", SlotCount()},
                  {"reservable", toGettingItemCount()},
                  {"filling", filling}};
}

}  // namespace grocer

using grocer::Shelves;
GROCER_COMPONENT(Shelves, t) {
  t.WritesKeys([](const Shelves& shelf) {
    std::vector<std::string> keys;
    for (const auto& item : shelf.baseItemList)
      if (item) keys.push_back(shelf.SlotKey(*item));
    return keys;
  });
  t.Field("happyParticle", &Shelves::happyParticle);
  t.Field("shelveType", &Shelves::shelveType);
  t.Field("baseItemList", &Shelves::baseItemList);
  t.Field("customerPoints", &Shelves::customerPoints);
  t.Method("HappyEmoji", &Shelves::HappyEmoji);
  t.Method("LoadAvaibleItems", &Shelves::LoadAvaibleItems);
}
