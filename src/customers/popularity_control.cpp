#include "customers/popularity_control.h"

#include <algorithm>

#include "core/saved_keys.h"
#include "platform/component_type.h"
#include "platform/player_prefs.h"

namespace grocer {

float PopularityControl::PopularityValue() const {
  if (!PlayerPrefs::HasKey(SavedKeys::Popularity)) PlayerPrefs::SetFloat(SavedKeys::Popularity, kDefaultPopularity);
  return PlayerPrefs::GetFloat(SavedKeys::Popularity, kDefaultPopularity);
}

void PopularityControl::SetPopularityValue(float value) {
  PlayerPrefs::SetFloat(SavedKeys::Popularity, std::clamp(value, 0.0f, kMaxPopularity));
  OnPopularityChanged.Invoke();
}

}  // namespace grocer

using grocer::PopularityControl;
GROCER_COMPONENT(PopularityControl, t) {}
