// Poses: one crate spot in the delivery area. The vehicle drops a crate on it, the player or a
// hauler takes it away; the spot saves the type of the crate standing on it, so waiting crates
// come back after a restart.
#pragma once

#include <string>

#include "core/shared_types.h"
#include "platform/component.h"

namespace grocer {

class Crate;

class Poses : public Component {
 public:
  // A crate standing on a spot is shown at half width and quarter height.
  static constexpr glm::vec3 kCrateScale{0.5f, 0.25f, 0.5f};

  bool isEmpty = true;  ///< no crate stands on the spot
  ShelveType shelveType = ShelveType::Disable;
  Ref<Crate> currentCreat;
  bool crateRestored = false;  ///< a saved crate was put back here at start (the stock ledger)

  void Start() override { LoadItem(); }

  void LoadItem();
  void SaveItem(Crate* item);  ///< a crate has been put on the spot (the caller clears isEmpty)
  void RemoveItem();           ///< the crate has left the spot (the caller sets isEmpty)

  // The spot's saved key: its name and its place among its parent's children.
  std::string SpotKey() const;

  void Describe(nlohmann::json& out) const override;
};

// A copy of the store's crate template standing on `spot`: upright, a child of the spot, at the
// spot's crate scale, holding `type` (a type no crate holds keeps the template's). Null (and a log
// line) when there is no template.
Crate* CopyCrateOnto(Poses& spot, ShelveType type = ShelveType::Disable);

}  // namespace grocer
