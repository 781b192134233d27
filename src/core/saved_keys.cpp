#include "core/saved_keys.h"

#include "platform/component_type.h"
#include "platform/game_object.h"

namespace grocer::SavedKeys {

namespace {

// Puts no separator between the parts: spot "Crate" with index 2 becomes "Crate2TypeIndex" in
// CrateSpot.
std::string Join(std::initializer_list<std::string_view> parts) {
  std::string key;
  for (auto p : parts) key += p;
  return key;
}

// The nearest object at or above `object` carrying a component registered as `typeName`. Looked
// up by name so the core needs no knowledge of the store-expansion classes.
std::string NearestNamed(const GameObject& object, const char* typeName) {
  const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
  // An unregistered type gives the same empty name as an object with no such ancestor.
  if (!type) return "";
  // The search starts at the object itself, so a stage asked for its own stage name gets its own.
  for (const Transform* t = &object.transform(); t; t = t->parent())
    if (type->FindOn(t->gameObject())) return t->gameObject().name;
  return "";
}

}  // namespace

std::string ShelfSlot(std::string_view zone, std::string_view shelf, std::string_view product) {
  return Join({"BaseItemList", zone, shelf, product});
}
std::string CrateSpot(std::string_view spot, int index) { return Join({spot, std::to_string(index), "TypeIndex"}); }
std::string PickupPoint(std::string_view point) { return Join({"Empty", point}); }
std::string MoneyPile(std::string_view pile, std::string_view stage) { return Join({pile, stage, "MoneyArea"}); }
std::string Worker(std::string_view worker) { return Join({worker, "Worker"}); }
// The enumerator's name is part of the key, so renaming a trigger type changes it. The paid amount
// differs from this key only in its last word.
std::string ZoneWantedMoney(TriggerType type, std::string_view stage, std::string_view zone) {
  return Join({EnumName(type), stage, zone, "wantedMoney"});
}
std::string ZonePaidMoney(TriggerType type, std::string_view stage, std::string_view zone) {
  return Join({EnumName(type), stage, zone, "paidMoney"});
}
std::string CarriedCrates(std::string_view carrier, std::string_view stage) {
  return Join({carrier, stage, "CarriedCrates"});
}
// Here the zone comes first and the type last, unlike the two money keys of a zone.
std::string ZoneBought(std::string_view zone, std::string_view stage, TriggerType type) {
  return Join({zone, stage, EnumName(type)});
}
std::string CollectMoney(int questLevel) { return Join({std::to_string(questLevel), "CollectMoney"}); }
std::string UpgradeLevel(std::string_view name, std::string_view type) { return Join({name, type, "level"}); }
std::string UpgradeCurrentValue(std::string_view name, std::string_view type) {
  return Join({name, type, "currentValue"});
}
std::string UpgradeButton(std::string_view button) { return Join({"UpgradeBtn", button}); }
std::string ContentUnlock(std::string_view content) { return Join({"ContentUnlock", content}); }
std::string UnlockDirt(std::string_view controller) { return Join({"UnlockDirt", controller}); }
// The index belongs to the key, so a spot moved from place 3 to 4 goes from "Spot3DirtyValue" to
// "Spot4DirtyValue" and no longer finds its level.
std::string DirtyValue(std::string_view spot, int index) { return Join({spot, std::to_string(index), "DirtyValue"}); }
std::string Minigame(std::string_view name) { return Join({"Minigame", name}); }

bool CommitsAtOnce(std::string_view key) {
  for (std::string_view fixed : {Currency, QuestLevel, NavmeshLevel, Trash, Skate, RandomBascet, PopularityOpen})
    if (key == fixed) return true;
  for (std::string_view start : {"Money", "ContentUnlock", "UpgradeBtn", "UnlockDirt", "Minigame"})
    if (key.starts_with(start)) return true;
  for (std::string_view end : {"wantedMoney", "paidMoney", "level", "currentValue", "CollectMoney"})
    if (key.ends_with(end)) return true;
  // A zone bought ends in its purchase type's name.
  for (std::string_view type : {"NewArea", "Worker", "Shelves", "CheckOut", "OrderArea"})
    if (key.ends_with(type)) return true;
  return false;
}

std::string StageNameOf(const GameObject& object) { return NearestNamed(object, "StoreStage"); }
std::string ShelfZoneNameOf(const GameObject& object) { return NearestNamed(object, "ShelveUnlockArea"); }

}  // namespace grocer::SavedKeys
