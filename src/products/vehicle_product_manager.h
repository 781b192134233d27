// VehicleProductManager: the delivery vehicle that keeps the store supplied. A bar fills over the
// delivery-time upgrade's value; the vehicle sets off two seconds before it is full, drives up to
// the delivery area, drops one crate per delivery-capacity level + 1 on the free crate spots in
// their order, stands a second, drives away, and the next countdown begins. Each trip brings one
// product type: the next of the shelves on show in turn, or the type ordered on the board for it.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "core/shared_types.h"
#include "core/singleton.h"
#include "platform/event.h"
#include "platform/field_names.h"
#include "platform/tween.h"

namespace grocer {

class AudioSource;
class Image;
class Poses;

// One line of the coming trip's order: `count` crates of `type` (Disable: the crate template's).
struct GettingInfo {
  ShelveType type = ShelveType::Vegetable;
  int count = 1;
};

template <>
struct StructFields<GettingInfo> {
  template <class B>
  static void Describe(B& t) {
    t.Field("type", &GettingInfo::type);
    t.Field("count", &GettingInfo::count);
  }
};

// Seconds the delivery bar takes to fill: 3 in the tutorial, else the delivery-time value.
float DeliveryDuration(bool tuto, float deliveryTime);
// Seconds after the bar starts that the vehicle sets off: so that it arrives as the bar fills.
float DepartureDelay(bool tuto, float duration);
// The place in `spots` of the free spot that stands first under its parent; -1 when all are
// taken. Each entry is (index among the parent's children, free).
int LowestFreeSpot(const std::vector<std::pair<int, bool>>& spots);

class VehicleProductManager : public Singleton<VehicleProductManager> {
 public:
  static constexpr float kTutorialSeconds = 3;      ///< the tutorial's short bar
  static constexpr float kTutorialDeparture = 1;    ///< seconds into the tutorial bar it sets off
  static constexpr float kDriveSeconds = 2;         ///< each way
  static constexpr float kDropSeconds = 0.15f;      ///< between two crates
  static constexpr float kStandSeconds = 1;         ///< unloaded, before driving away
  static constexpr int kStartQuestLevel = 1;        ///< past this quest, deliveries start with the store

  std::vector<GettingInfo> gettingInfos;  ///< the coming trip's order
  Ref<Transform> vehicle;
  Ref<Transform> vehicleTargetTransform;   ///< where it stops to unload
  Ref<Transform> vehicleTargetTransform2;  ///< where it drives off to
  std::vector<Ref<Poses>> productsPos;     ///< the crate spots
  // Spots share one name (their place tells their saved keys apart), so a scene names their
  // parent instead: every spot under it joins productsPos in order.
  Ref<Transform> spotsParent;
  glm::vec3 startPos{0};
  Ref<Image> filledImage;  ///< the countdown bar
  float fillAmount = 0;    ///< the bar's fill, 0..1
  Ref<AudioSource> source;  ///< sounds once per crate dropped
  Event<> itemGet;          ///< a trip has finished unloading
  int tripsArrived = 0;     ///< trips that reached the delivery area
  int cratesDelivered = 0;  ///< crates dropped on spots this session (the stock ledger)
  ShelveType orderedType = ShelveType::Disable;  ///< ordered on the board for the next trip; Disable when none
  ShelveType lastRotated = ShelveType::Disable;  ///< the type the turn of types last gave a trip

  void Awake() override;
  void Start() override;
  void ActiveGetting(bool tuto);
  void ControlAndAddEmptyShelfs();
  void MoveVehicle();
  Routine CallVehicle();
  // The next trip brings crates of `type` (the order board); a type no crate holds is refused.
  bool Order(ShelveType type);
  // The crate types of the shelves on show, in type order.
  std::vector<ShelveType> UnlockedTypes() const;

  // The free spot that stands first under its parent, or null.
  Poses* FreeSpot() const;

  void Describe(nlohmann::json& out) const override;

 private:
  void SetFill(float value);
  void Leave();

  Tween filledTween;  ///< the running countdown fill
};

}  // namespace grocer
