#include "products/takable_point.h"

#include <nlohmann/json.hpp>

#include "core/saved_keys.h"
#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"

namespace grocer {

std::string TakablePoint::Key() const { return SavedKeys::PickupPoint(gameObject().name); }

bool TakablePoint::IsEmpty() {
  isEmptyVisual = PlayerPrefs::GetInt(Key()) != 1;
  return isEmptyVisual;
}

void TakablePoint::SetIsEmpty(bool empty) {
  isEmptyVisual = empty;
  PlayerPrefs::SetInt(Key(), empty ? 0 : 1);
}

// Freed on waking rather than at Start, so the pickups' first choice (on the manager's first
// frame) always sees every point free.
void TakablePoint::Awake() { SetIsEmpty(true); }

void TakablePoint::Describe(nlohmann::json& out) const { out["takablePoint"] = {{"empty", isEmptyVisual}}; }

}  // namespace grocer

using grocer::TakablePoint;
GROCER_COMPONENT(TakablePoint, t) {}
