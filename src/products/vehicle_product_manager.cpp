#include "products/vehicle_product_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/saved_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/component_type.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/transform_tweens.h"
#include "platform/ui/image.h"
#include "products/crate.h"
#include "products/delivered_types.h"
#include "products/poses.h"
#include "products/shelves.h"
#include "products/shelves_manager.h"
#include "upgrades/upgrade_kinds.h"
#include "upgrades/upgrade_manager.h"

namespace grocer {

float DeliveryDuration(bool tuto, float deliveryTime) {
  return tuto ? VehicleProductManager::kTutorialSeconds : deliveryTime;
}

// A 10 second bar sends the vehicle off at 8, so its 2 second drive ends as the bar fills; the
// tutorial's 3 second bar sends it at 1. A duration under 2 gives 0, and the vehicle then arrives
// after the bar is full.
float DepartureDelay(bool tuto, float duration) {
  return tuto ? VehicleProductManager::kTutorialDeparture
              : std::max(0.0f, duration - VehicleProductManager::kDriveSeconds);
}

// Returns a position in the list, not a sibling index: for (5, free), (1, taken), (3, free) the
// answer is 2. Of two equal indexes the earlier entry wins.
int LowestFreeSpot(const std::vector<std::pair<int, bool>>& spots) {
  int best = -1;
  for (size_t i = 0; i < spots.size(); ++i)
    if (spots[i].second && (best < 0 || spots[i].first < spots[static_cast<size_t>(best)].first))
      best = static_cast<int>(i);
  return best;
}

// A list set in the scene is kept as it is; children are gathered only when it is empty, and those
// without Poses are passed over.
void VehicleProductManager::Awake() {
  if (!productsPos.empty() || !spotsParent) return;
  for (Transform* child : spotsParent->children())
    if (Poses* spot = child->gameObject().GetComponent<Poses>()) productsPos.emplace_back(spot);
}

void VehicleProductManager::Start() {
  // Read before the first drive, because Leave puts the vehicle back here after each trip.
  if (vehicle) startPos = vehicle->position();
  // The first quests start the first delivery themselves; later runs start counting at once.
  if (PlayerPrefs::GetInt(SavedKeys::QuestLevel) > kStartQuestLevel) ActiveGetting(false);
}

void VehicleProductManager::SetFill(float value) {
  fillAmount = value;
  if (filledImage) filledImage->SetFillAmount(value);
}

void VehicleProductManager::ActiveGetting(bool tuto) {
  // The earlier fill is ended first, so two tweens never write the bar together.
  filledTween.Kill();
  SetFill(0);
  // Stays 0 when the upgrade cannot be found; the bar then has no length and the departure no
  // delay.
  float deliveryTime = 0;
  if (UpgradeManager* upgrades = UpgradeManager::Instance())
    if (ProductTimeUpgrade* time = upgrades->GetUpgrade<ProductTimeUpgrade>()) deliveryTime = time->CurrentValue();
  const float duration = DeliveryDuration(tuto, deliveryTime);
  filledTween = Tweens::Value(0, 1, duration, [this](float v) { SetFill(v); }).SetEase(Ease::Linear).SetLink(*this);
  Tweens::DelayedCall(DepartureDelay(tuto, duration), [this] {
    ControlAndAddEmptyShelfs();
    MoveVehicle();
  }).SetLink(*this);
}

void VehicleProductManager::ControlAndAddEmptyShelfs() {
  int level = 0;
  if (UpgradeManager* upgrades = UpgradeManager::Instance())
    if (ProductCapacityUpgrade* capacity = upgrades->GetUpgrade<ProductCapacityUpgrade>()) level = capacity->Level();
  // An order waiting for this trip takes it over when the vehicle arrives; the turn goes on after.
  // With no shelf on show the line says Disable: its crates keep the template's type.
  ShelveType type = orderedType;
  if (type == ShelveType::Disable)
    type = lastRotated = NextDeliveredType(UnlockedTypes(), lastRotated, ShelveType::Disable);
  for (int i = 0; i <= level; ++i) gettingInfos.push_back({type, 1});
}

bool VehicleProductManager::Order(ShelveType type) {
  if (!IsCrateType(type)) {
    Log::Warning(std::string("The delivery cannot bring crates of ") + EnumName(type) + "; the order is ignored");
    return false;
  }
  orderedType = type;
  return true;
}

std::vector<ShelveType> VehicleProductManager::UnlockedTypes() const {
  std::vector<std::pair<ShelveType, bool>> shelves;
  if (ShelvesManager* manager = ShelvesManager::Instance())
    for (const Ref<Shelves>& s : manager->shelves)
      if (s) shelves.emplace_back(s->shelveType, s->gameObject().activeInHierarchy());
  return DeliverableTypes(shelves);
}

void VehicleProductManager::MoveVehicle() {
  auto arrive = [this] {
    ++tripsArrived;
    StartRoutine(CallVehicle());
  };
  // Without a vehicle or a stopping place the trip counts as arrived at once, so crates are still
  // delivered.
  if (!vehicle || !vehicleTargetTransform) {
    arrive();
    return;
  }
  Tweens::Move(*vehicle, vehicleTargetTransform->position(), kDriveSeconds).SetEase(Ease::Linear).SetLink(*this).OnComplete(arrive);
}

// A null spot is entered as taken rather than left out, which keeps both lists in step so that the
// index found also fits productsPos.
Poses* VehicleProductManager::FreeSpot() const {
  std::vector<std::pair<int, bool>> spots;
  for (const auto& spot : productsPos)
    spots.emplace_back(spot ? spot->transform().GetSiblingIndex() : 0, spot && spot->isEmpty);
  int i = LowestFreeSpot(spots);
  return i < 0 ? nullptr : productsPos[static_cast<size_t>(i)].Get();
}

Routine VehicleProductManager::CallVehicle() {
  // An order placed before the vehicle arrived: this whole trip brings the ordered type.
  if (orderedType != ShelveType::Disable) {
    for (GettingInfo& line : gettingInfos) line.type = orderedType;
    orderedType = ShelveType::Disable;
  }
  bool served = true;
  // By index: a tutorial start may add lines while the vehicle unloads.
  for (size_t line = 0; served && line < gettingInfos.size(); ++line) {
    for (int n = 0; n < gettingInfos[line].count; ++n) {
      Poses* spot = FreeSpot();
      if (!spot) {
        // Every spot is taken: the order keeps all its lines for the next trip.
        served = false;
        break;
      }
      if (source) source->Play();
      if (Crate* crate = CopyCrateOnto(*spot, gettingInfos[line].type)) {
        ++cratesDelivered;
        spot->isEmpty = false;
        spot->SaveItem(crate);
      }
      co_await Wait::Seconds(kDropSeconds);
    }
  }
  if (served) gettingInfos.clear();
  itemGet.Invoke();
  Tweens::DelayedCall(kStandSeconds, [this] { Leave(); }).SetLink(*this);
}

// After driving off, the vehicle is set back at startPos, so each trip makes the same approach.
// With no vehicle or no second target, the next countdown starts straight away.
void VehicleProductManager::Leave() {
  auto gone = [this] {
    ActiveGetting(false);
    if (vehicle) vehicle->SetPosition(startPos);
  };
  if (!vehicle || !vehicleTargetTransform2) {
    gone();
    return;
  }
  Tweens::Move(*vehicle, vehicleTargetTransform2->position(), kDriveSeconds).SetEase(Ease::Linear).SetLink(*this).OnComplete(gone);
}

void VehicleProductManager::Describe(nlohmann::json& out) const {
  nlohmann::json types = nlohmann::json::array();
  for (const GettingInfo& line : gettingInfos) types.push_back(EnumName(line.type));
  out["delivery"] = {{"fill", fillAmount},
                     {"lines", gettingInfos.size()},
                     {"types", types},
                     {"ordered", EnumName(orderedType)},
                     {"trips", tripsArrived}};
}

}  // namespace grocer

using grocer::VehicleProductManager;
GROCER_COMPONENT(VehicleProductManager, t) {
  t.Field("vehicle", &VehicleProductManager::vehicle);
  t.Field("vehicleTargetTransform", &VehicleProductManager::vehicleTargetTransform);
  t.Field("vehicleTargetTransform2", &VehicleProductManager::vehicleTargetTransform2);
  t.Field("productsPos", &VehicleProductManager::productsPos);
  t.Field("spotsParent", &VehicleProductManager::spotsParent);
  t.Field("filledImage", &VehicleProductManager::filledImage);
  t.Field("source", &VehicleProductManager::source);
  t.Method("ActiveGetting", &VehicleProductManager::ActiveGetting);
}
