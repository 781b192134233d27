#include "minigames/minigame_spot.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "minigames/minigame.h"
#include "platform/component_type.h"
#include "platform/physics/collider.h"
#include "platform/time.h"

namespace grocer {

void MinigameSpot::Start() {
  if (minigame && minigame->Played()) gameObject().SetActive(false);
  ShowFill();
}

void MinigameSpot::OnTriggerStay(Collider& other) {
  if (!other.CompareTag(kStaysOnlyFromTag) || Minigame::Running()) return;
  fill = std::min(1.0f, fill + Time::deltaTime * fillSpeed);
  ShowFill();
  if (fill < 1) return;
  fill = 0;
  // Gone before the calls run: the mini-game switches the player's collider off, and a spot that
  // stayed would start filling again the moment it comes back.
  gameObject().SetActive(false);
  onFill.Invoke();
}

void MinigameSpot::OnTriggerExit(Collider& other) {
  if (!other.CompareTag("Player")) return;
  fill = 0;
  ShowFill();
}

void MinigameSpot::ShowFill() {
  if (fillDisc) fillDisc->SetLocalScale(glm::vec3(fill, 1, fill));
}

void MinigameSpot::Describe(nlohmann::json& out) const { out["minigameSpot"] = {{"fill", fill}}; }

}  // namespace grocer

using grocer::MinigameSpot;
GROCER_COMPONENT(MinigameSpot, t) {
  t.Field("fillSpeed", &MinigameSpot::fillSpeed);
  t.Field("fillDisc", &MinigameSpot::fillDisc);
  t.Field("minigame", &MinigameSpot::minigame);
  t.Field("onFill", &MinigameSpot::onFill);
  t.Required("onFill");
  t.OnTheFloor(grocer::FloorRole::Acts);  // standing on it opens the mini-game
}
