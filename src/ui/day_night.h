// DayNight: the store's day. A HUD bar fills as the day goes by; when it is full the day ends:
// the game pauses, the controls are taken away and the end-of-day panel shows, until its button
// starts the next day. The time into the day is saved, so a restart continues the day.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_event.h"

namespace grocer {

class DayNight;
class DaySummary;
class Image;

// The bar's fill for `elapsed` seconds of a day of `length` seconds: 0..1, and 0 for no length.
float DayFill(float elapsed, float length);
// What is wrong with a day's length from the scene ("" when it is a length above 0).
std::string DayLengthProblem(const DayNight& day);
// A saved time into the day as the clock takes it: what is no time (negative, NaN) is none.
float SanitizedDayTime(float saved);

class DayNight : public Component {
 public:
  Ref<GameObject> dayNightPanel;  ///< the end-of-day panel
  Ref<Image> filledImage;         ///< the day's bar, 0..1
  Ref<DaySummary> summary;        ///< the day's tally, told on the panel; none: the panel says nothing of it
  SceneEvent dayComp;             ///< raised when a day ends
  float minute = 5;               ///< the day's length: minutes part [Limit: minute × 60 + second > 0]
  float second = 0;               ///< and seconds part
  bool dayWorking = true;         ///< the clock runs

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // true: the end-of-day pause; false: the next day begins (the panel's button).
  void DayComp(bool active);
  void DayCompFromEvent() { DayComp(true); }
  float elapsed() const { return targetTime; }
  float length() const { return wantedTime; }
  void Describe(nlohmann::json& out) const override;

 private:
  float targetTime = 0;  // seconds into the current day
  float wantedTime = 0;  // seconds a day lasts
};

}  // namespace grocer
