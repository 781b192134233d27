#include "ui/day_night.h"

#include <algorithm>
#include <cmath>

#include "ads/rv_panel_control.h"
#include "core/saved_keys.h"
#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/time.h"
#include "platform/ui/image.h"
#include "ui/day_summary.h"
#include "ui/store_pause.h"

namespace grocer {

float DayFill(float elapsed, float length) {
  // Written as a negation so that a NaN length also gives 0. For example, 75 of 300 seconds gives
  // 0.25.
  if (!(length > 0)) return 0;
  return std::clamp(elapsed / length, 0.0f, 1.0f);
}

float SanitizedDayTime(float saved) { return std::isfinite(saved) && saved > 0 ? saved : 0.0f; }

void DayNight::Start() {
  // Relies on wantedTime still being 0: the defaults give 5 x 60 + 0 = 300 seconds.
  wantedTime += minute * 60 + second;
  dayComp.AddListener(this, &DayNight::DayCompFromEvent);
  const float read = PlayerPrefs::GetFloat(SavedKeys::DayNight, 0);
  float saved = SanitizedDayTime(read);
  if (!(saved == read))
    Log::Warning(std::string(SavedKeys::DayNight) + ": the saved day time " + std::to_string(read) +
                 " is below zero; the day starts afresh");
  if (saved != 0) targetTime = saved;
  if (filledImage) filledImage->SetFillAmount(DayFill(targetTime, wantedTime));
}

void DayNight::Update() {
  if (!dayWorking) return;
  if (targetTime < wantedTime) {
    // The bar shows the time before this frame's, so the frame that fills the day still shows it short.
    float fill = DayFill(targetTime, wantedTime);
    targetTime += Time::deltaTime;
    PlayerPrefs::SetFloat(SavedKeys::DayNight, targetTime);
    if (filledImage) filledImage->SetFillAmount(fill);
    return;
  }
  // The end-of-day panel is part of the HUD: while a look-around or a mini-game hides the HUD the
  // day waits, and ends as soon as the store is back in view.
  if (StorePause::HudHidden()) return;
  PlayerPrefs::SetFloat(SavedKeys::DayNight, 0);
  dayComp.Invoke();
  if (auto* panels = Engine::Instance().scene().FindObjectOfType<RvPanelControl>(true)) panels->openPanel = true;
  dayWorking = false;
}

void DayNight::DayComp(bool active) {
  StorePause::StopTime(PauseHolder::DayEnd, active);
  if (active && summary) summary->CloseDay();
  if (dayNightPanel) dayNightPanel->SetActive(active);
  targetTime = 0;
  dayWorking = true;
  if (filledImage && !active) filledImage->SetFillAmount(0);
  Scene& scene = Engine::Instance().scene();
  StorePause::TakeControls(PauseHolder::DayEnd, active);
  if (auto* panels = scene.FindObjectOfType<RvPanelControl>(true)) panels->openPanel = false;
}

// A store closed on its day-end panel (a scene change) does not leave the next one paused.
void DayNight::OnDestroy() {
  StorePause::StopTime(PauseHolder::DayEnd, false);
  StorePause::TakeControls(PauseHolder::DayEnd, false);
}

void DayNight::Describe(nlohmann::json& out) const {
  out["elapsed"] = targetTime;
  out["length"] = wantedTime;
  out["dayWorking"] = dayWorking;
}

// A day that lasts no time would end on every frame: the scene is refused instead.
std::string DayLengthProblem(const DayNight& day) {
  float length = day.minute * 60 + day.second;
  // Only the sum is checked: minute 1 with second -30 makes 30 seconds and passes, while 0 and 0
  // is refused.
  if (std::isfinite(length) && length > 0) return "";
  return "fields 'minute' and 'second': a day lasts minute x 60 + second seconds, here " + std::to_string(length) +
         "; give it a length above 0";
}

}  // namespace grocer

using grocer::DayNight;
GROCER_COMPONENT(DayNight, t) {
  t.Field("dayNightPanel", &DayNight::dayNightPanel);
  t.Field("filledImage", &DayNight::filledImage);
  t.Field("summary", &DayNight::summary);
  t.Field("dayComp", &DayNight::dayComp);
  t.Field("minute", &DayNight::minute);
  t.Field("second", &DayNight::second);
  t.Field("dayWorking", &DayNight::dayWorking);
  t.Method("DayComp", &DayNight::DayComp);
  t.CheckAfterLoad(&grocer::DayLengthProblem);
}
