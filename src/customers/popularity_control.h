// PopularityControl: the store's popularity, 0..100 (50 for a new store). Every change is a
// read-add-write through PopularityValue, saved at once and clamped.
#pragma once

#include "core/singleton.h"
#include "platform/event.h"

namespace grocer {

class PopularityControl : public Singleton<PopularityControl> {
 public:
  static constexpr float kDefaultPopularity = 50;  ///< a new store's popularity
  static constexpr float kMaxPopularity = 100;

  // Reading writes the default on a first run; writing clamps to 0..100 and saves.
  float PopularityValue() const;
  void SetPopularityValue(float value);

  Event<> OnPopularityChanged;
};

}  // namespace grocer
