#include "customers/popularity_control.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/income_modifiers.h"
#include "core/saved_keys.h"
#include "platform/component_type.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace grocer {

namespace {
constexpr float kArrowTravel = 150;  ///< local units from the middle to either end

// Income earns a bonus from the store's popularity.
const bool kIncomeReadsPopularity = [] {
  IncomeModifiers::Hooks().popularity = [] {
    PopularityControl* popularity = PopularityControl::Instance();
    return popularity ? popularity->PopularityValue() : kNewStorePopularity;
  };
  return true;
}();
}  // namespace

float PopularityArrowX(float value) {
  // The value's share of the maximum is spread over 300 units: 75 gives -150 + 300 * 0.75 = 75.
  // The clamp keeps the pointer between the two ends.
  return -kArrowTravel + 2 * kArrowTravel * std::clamp(value / PopularityControl::kMaxPopularity, 0.0f, 1.0f);
}

float SanePopularity(float value) {
  if (!std::isfinite(value)) return PopularityControl::kDefaultPopularity;
  return std::clamp(value, 0.0f, PopularityControl::kMaxPopularity);
}

float PopularityControl::PopularityValue() const {
  if (!PlayerPrefs::HasKey(SavedKeys::Popularity)) PlayerPrefs::SetFloat(SavedKeys::Popularity, kDefaultPopularity);
  const float saved = PlayerPrefs::GetFloat(SavedKeys::Popularity, kDefaultPopularity);
  const float value = SanePopularity(saved);
  // NaN equals nothing, so a saved NaN lands here and becomes 50, just as a saved 130 lands here
  // and becomes 100.
  if (!(value == saved)) {
    // Written back, so a damaged value is reported once and every later read agrees.
    Log::Warning(std::string(SavedKeys::Popularity) + ": the saved popularity " + std::to_string(saved) +
                 " is out of 0..100; using " + std::to_string(value));
    PlayerPrefs::SetFloat(SavedKeys::Popularity, value);
  }
  PlaceArrow(value, false);
  return value;
}

void PopularityControl::SetPopularityValue(float value) {
  float stored = SanePopularity(value);
  PlayerPrefs::SetFloat(SavedKeys::Popularity, stored);
  populaInspector = value;
  // Raised after the save, so a listener that reads PopularityValue gets the new number.
  changePopulartiy.Invoke();
  PlaceArrow(stored, true);
}

void PopularityControl::PlaceArrow(float value, bool slide) const {
  if (!arrow) return;
  const float x = PopularityArrowX(value);
  // Ends a slide still under way first; otherwise it would go on writing x over the new position.
  arrowTween_.Complete();
  if (!slide) {
    arrow->anchoredPosition.x = x;
    return;
  }
  // The tween's functions run after this call has returned, so they hold their own reference and
  // test it at each step.
  Ref<RectTransform> pointer = arrow;
  arrowTween_ = Tweens::To([pointer] { return pointer ? pointer->anchoredPosition.x : 0.0f; },
                           [pointer](float v) {
                             if (pointer) pointer->anchoredPosition.x = v;
                           },
                           x, kArrowSlide)
                    .SetTarget(*arrow);
}

bool PopularityControl::IsOpen() const { return PlayerPrefs::GetInt(SavedKeys::PopularityOpen) == 1; }

// The quest that introduces the meter runs this again at every start while it is the current quest;
// a meter already open keeps what the player has earned.
void PopularityControl::OpenPopularity() {
  if (IsOpen()) {
    ShowMeter(true);
    return;
  }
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

// The meter shows through its group's alpha when it has one, else by switching its object.
void PopularityControl::ShowMeter(bool shown) {
  meterShown_ = shown;
  GameObject& target = meter ? *meter : gameObject();
  if (auto* group = target.GetComponent<CanvasGroup>()) {
    group->SetAlpha(shown ? 1.0f : 0.0f);
    return;
  }
  // Without a group, a meter that is this very object stays active, since switching it off would
  // take this component down with it.
  if (&target != &gameObject()) target.SetActive(shown);
}

}  // namespace grocer

using grocer::PopularityControl;
GROCER_COMPONENT(PopularityControl, t) {
  t.Field("populaInspector", &PopularityControl::populaInspector);
  t.Field("arrow", &PopularityControl::arrow);
  t.Field("meter", &PopularityControl::meter);
  t.Method("OpenPopularity", &PopularityControl::OpenPopularity);
}
