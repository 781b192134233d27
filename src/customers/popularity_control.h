// PopularityControl: the store's popularity, 0..100 (50 for a new store), and its meter. Served
// customers, refills, clean floors and returned baskets raise it; items taken and angry customers
// lower it. Every change is a read-add-write through PopularityValue, saved at once and clamped.
// Once the meter is introduced it also adds a bonus to every income credit.
#pragma once

#include "core/income_modifiers.h"
#include "core/singleton.h"
#include "platform/event.h"
#include "platform/ref.h"
#include "platform/tween.h"

namespace grocer {

class RectTransform;

// Where the meter's pointer sits for a value: -150 at 0, 0 at 50, +150 at 100 (local x).
float PopularityArrowX(float value);
// The popularity a saved or computed value stands for: clamped to 0..100; NaN or infinite is
// the new store's 50.
float SanePopularity(float value);

class PopularityControl : public Singleton<PopularityControl> {
 public:
  static constexpr float kDefaultPopularity = kNewStorePopularity;  ///< a new store's popularity
  static constexpr float kMaxPopularity = 100;
  static constexpr float kArrowSlide = 0.25f;      ///< seconds the pointer takes to a new value

  float populaInspector = 50;  ///< the last value written or read at start, unclamped (inspection)
  Ref<RectTransform> arrow;    ///< the meter's pointer; slides along its local x axis
  Ref<GameObject> meter;       ///< the meter shown once popularity is introduced (this object if unset)

  Event<> changePopulartiy;    ///< raised on every write, also when the value does not change

  // Reading writes the default on a first run and puts the pointer at once; writing clamps to
  // 0..100, saves, and slides the pointer.
  float PopularityValue() const;
  void SetPopularityValue(float value);
  // The read-add-write every change goes through.
  void AddPopularity(float delta) { SetPopularityValue(PopularityValue() + delta); }

  // Introduces the meter (a scene event calls it): it shows, and popularity starts again at 50.
  void OpenPopularity();
  bool IsOpen() const;
  bool MeterShown() const { return meterShown_; }

  void Start() override;

 private:
  void ShowMeter(bool shown);
  void PlaceArrow(float value, bool slide) const;
  bool meterShown_ = false;
  mutable Tween arrowTween_;
};

}  // namespace grocer
