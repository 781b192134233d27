#include "customers/popularity_control.h"

#include <algorithm>

#include "core/saved_keys.h"
#include "platform/component_type.h"
#include "platform/player_prefs.h"
#include "platform/transform.h"

namespace grocer {

namespace {
constexpr float kArrowTravel = 150;  ///< local units from the middle to either end
}

float PopularityArrowX(float value) {
  return -kArrowTravel + 2 * kArrowTravel * std::clamp(value / PopularityControl::kMaxPopularity, 0.0f, 1.0f);
}

float PopularityControl::PopularityValue() const {
  if (!PlayerPrefs::HasKey(SavedKeys::Popularity)) PlayerPrefs::SetFloat(SavedKeys::Popularity, kDefaultPopularity);
  float value = PlayerPrefs::GetFloat(SavedKeys::Popularity, kDefaultPopularity);
  PlaceArrow(value, false);
  return value;
}

void PopularityControl::SetPopularityValue(float value) {
  float stored = std::clamp(value, 0.0f, kMaxPopularity);
  PlayerPrefs::SetFloat(SavedKeys::Popularity, stored);
  populaInspector = value;
  changePopulartiy.Invoke();
  PlaceArrow(stored, true);
}

void PopularityControl::PlaceArrow(float value, bool) const {
  if (!arrow) return;
  glm::vec3 p = arrow->localPosition();
  p.x = PopularityArrowX(value);
  arrow->SetLocalPosition(p);
}

bool PopularityControl::IsOpen() const { return PlayerPrefs::GetInt(SavedKeys::PopularityOpen) == 1; }

void PopularityControl::OpenPopularity() {
  PlayerPrefs::SetInt(SavedKeys::PopularityOpen, 1);
  SetPopularityValue(kDefaultPopularity);
  populaInspector = PopularityValue();
  ShowMeter(true);
}

void PopularityControl::Start() {
  if (!IsOpen()) {
    ShowMeter(false);
    return;
  }
  ShowMeter(true);
  populaInspector = PopularityValue();
}

void PopularityControl::ShowMeter(bool shown) {
  meterShown_ = shown;
  if (meter && meter.Get() != &gameObject()) meter->SetActive(shown);
}

}  // namespace grocer

using grocer::PopularityControl;
GROCER_COMPONENT(PopularityControl, t) {
  t.Field("populaInspector", &PopularityControl::populaInspector);
  t.Field("arrow", &PopularityControl::arrow);
  t.Field("meter", &PopularityControl::meter);
  t.Method("OpenPopularity", &PopularityControl::OpenPopularity);
}
