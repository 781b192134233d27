#include "products/poses.h"

#include <nlohmann/json.hpp>

#include "core/saved_keys.h"
#include "platform/component_type.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/scene_loader.h"
#include "products/crate.h"
#include "products/delivered_types.h"
#include "products/shelves_manager.h"

namespace grocer {

std::string Poses::SpotKey() const { return SavedKeys::CrateSpot(name(), transform().GetSiblingIndex()); }

Crate* CopyCrateOnto(Poses& spot, ShelveType type) {
  ShelvesManager* manager = ShelvesManager::Instance();
  if (!manager || !manager->baseCrate) {
    Log::Error("Crate spot '" + spot.transform().Path() + "': the shelves manager has no crate template (baseCrate)");
    return nullptr;
  }
  GameObject* copy = Instantiate(manager->baseCrate, spot.transform().position(), glm::quat(1, 0, 0, 0), &spot.transform());
  if (!copy) return nullptr;
  copy->transform().SetLocalScale(Poses::kCrateScale);
  Crate* crate = copy->GetComponent<Crate>();
  if (!crate) {
    Log::Error("The crate template '" + manager->baseCrate->name + "' has no Crate component");
    Engine::Instance().scene().Destroy(*copy);
    return nullptr;
  }
  if (IsCrateType(type)) crate->crateType = type;
  return crate;
}

void Poses::LoadItem() {
  const std::string key = SpotKey();
  int saved = PlayerPrefs::GetInt(key);
  if (saved < 0 || saved >= static_cast<int>(EnumNames<ShelveType>::names.size())) {
    // A number no product type has: the spot held something, so it gets the delivery's crate.
    Log::Warning("Saved crate spot '" + key + "' holds " + std::to_string(saved) +
                 ", which is no product type; a crate of the delivered type stands there instead");
  }
  shelveType = saved >= 0 && saved < static_cast<int>(EnumNames<ShelveType>::names.size()) ? static_cast<ShelveType>(saved)
                                                                                           : ShelveType::Disable;
  if (saved == 0) {
    currentCreat = nullptr;
    return;
  }
  // The crate comes back holding the type it was saved with.
  Crate* crate = CopyCrateOnto(*this, shelveType);
  if (!crate) return;
  isEmpty = false;
  crateRestored = true;
  currentCreat = crate;
  if (shelveType == ShelveType::Disable) shelveType = crate->crateType;
}

void Poses::SaveItem(Crate* item) {
  currentCreat = item;
  shelveType = item ? item->crateType : ShelveType::Disable;
  PlayerPrefs::SetInt(SpotKey(), static_cast<int>(shelveType));
}

void Poses::RemoveItem() {
  currentCreat = nullptr;
  shelveType = ShelveType::Disable;
  PlayerPrefs::SetInt(SpotKey(), 0);
}

void Poses::Describe(nlohmann::json& out) const {
  out["spot"] = {{"empty", isEmpty}, {"type", EnumName(shelveType)}};
}

}  // namespace grocer

using grocer::Poses;
GROCER_COMPONENT(Poses, t) {
  t.WritesKeys([](const Poses& spot) { return std::vector<std::string>{spot.SpotKey()}; });
}
