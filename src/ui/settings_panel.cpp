/*
 * Loads, shows, saves and applies the player's settings. UpdateVisuals reads the save into the
 * members, icons and bars, and Apply then hands them to the audio, haptics and accessibility
 * globals; the handler of each switch or volume changes its member, saves it, redraws it and calls
 * Apply. The gear's handler instead fades the panel and turns the icon, with flag barring presses
 * until the turn completes. Whether the panel is open is not stored: Open derives it from the
 * canvas group's alpha.
 */
#include "ui/settings_panel.h"

#include <algorithm>
#include <cmath>

#include "core/saved_keys.h"
#include "platform/accessibility.h"
#include "platform/audio/audio.h"
#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/haptics.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/transform_tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"

namespace grocer {

namespace {

constexpr float kVolumeStep = 0.25f;

// A switch's saved state, written as on when the save has none yet.
bool ReadSwitch(std::string_view key) {
  // Storing the default means later readers find a 1 whatever default they would pass themselves.
  // A saved value other than 1 reads as off.
  if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, 1);
  return PlayerPrefs::GetInt(key) == 1;
}

// Shows one icon of the pair and hides the other; either may be unset.
void ShowPair(const Ref<Transform>& on, const Ref<Transform>& off, bool state) {
  if (on) on->gameObject().SetActive(state);
  if (off) off->gameObject().SetActive(!state);
}

}  // namespace

float NextVolume(float volume) {
  volume = SanitizedVolume(volume);
  // Anything from 0.9999 up counts as full, so rounding cannot cost an extra press before the
  // volume returns to silent.
  if (volume >= 1 - 1e-4f) return 0;
  // Rounds down to a quarter, then adds one: 0.3 is 1.2 steps, becomes 1 step and gives 0.5. The
  // small addition lets a value just under 0.5 count as 0.5 and move on to 0.75, instead of a
  // press that seems to do nothing.
  return std::min(1.0f, std::floor(volume / kVolumeStep + 1e-4f) * kVolumeStep + kVolumeStep);
}

// NaN and both infinities become 1; finite values are clamped, so -0.5 gives 0 and 3 gives 1.
float SanitizedVolume(float saved) { return std::isfinite(saved) ? std::clamp(saved, 0.0f, 1.0f) : 1.0f; }

void SettingsPanel::Start() {
  // Runs at start, not just on opening, so the saved settings take effect even if the panel is
  // never opened.
  UpdateVisuals();
  flag = false;
  SetAlpha(0, false);
}

namespace {

// A volume outside 0..1 is written back clamped, so it is reported once and every later read agrees.
float SavedVolume(std::string_view key) {
  const float read = PlayerPrefs::GetFloat(key, 1);
  const float volume = SanitizedVolume(read);
  // NaN equals nothing, so it takes this branch too and is replaced in the save by 1.
  if (!(volume == read)) {
    Log::Warning(std::string(key) + ": the saved volume " + std::to_string(read) + " is outside 0..1; using " +
                 std::to_string(volume));
    PlayerPrefs::SetFloat(key, volume);
  }
  return volume;
}

}  // namespace

void SettingsPanel::UpdateVisuals() {
  sound = ReadSwitch(SavedKeys::Sound);
  ShowPair(soundEnabled, soundDisabled, sound);
  vibration = ReadSwitch(SavedKeys::Vibration);
  ShowPair(vibrationEnabled, vibrationDisabled, vibration);
  musicVolume = SavedVolume(SavedKeys::MusicVolume);
  effectsVolume = SavedVolume(SavedKeys::EffectsVolume);
  // Unlike sound and vibration, these two default to off, and a missing key is left missing.
  largeText = PlayerPrefs::GetInt(SavedKeys::LargeText, 0) == 1;
  reducedMotion = PlayerPrefs::GetInt(SavedKeys::ReducedMotion, 0) == 1;
  ShowPair(largeTextEnabled, largeTextDisabled, largeText);
  ShowPair(reducedMotionEnabled, reducedMotionDisabled, reducedMotion);
  if (musicFill) musicFill->SetFillAmount(musicVolume);
  if (effectsFill) effectsFill->SetFillAmount(effectsVolume);
  Apply();
}

// What the switches do to the whole game.
void SettingsPanel::Apply() {
  // Sound mutes through the overall volume and leaves the two separate volumes alone, so switching
  // it back on restores them.
  AudioListener::volume = sound ? 1.0f : 0.0f;
  AudioListener::musicVolume = musicVolume;
  AudioListener::effectsVolume = effectsVolume;
  Haptics::SetEnabled(vibration);
  Accessibility::textScale = largeText ? Accessibility::kLargeTextScale : 1.0f;
  Accessibility::reducedMotion = reducedMotion;
}

float SettingsPanel::alpha() const {
  // Without a background or a canvas group alpha reads as 0, so the panel counts as closed.
  CanvasGroup* group = background ? background->gameObject().GetComponent<CanvasGroup>() : nullptr;
  return group ? group->alpha : 0.0f;
}

bool SettingsPanel::Open() const { return alpha() != 0; }

void SettingsPanel::SetAlpha(float a, bool interactable) {
  CanvasGroup* group = background ? background->gameObject().GetComponent<CanvasGroup>() : nullptr;
  if (!group) return;
  group->alpha = a;
  // Both follow the same argument, so a panel that cannot be used does not block touches to what
  // lies behind it.
  group->interactable = interactable;
  group->blocksRaycasts = interactable;
}

// Real time: the gear works while the store is paused (the end of a day).
void SettingsPanel::SettingsPanelButtonPressed() {
  if (flag) return;
  flag = true;
  // Read before the fade changes alpha, since the fade, the turn and the refresh below all depend
  // on it.
  bool closing = Open();
  // Reloads the save before the panel appears, so it opens on the stored values.
  if (!closing) UpdateVisuals();
  FadeTo(closing ? 0.0f : 1.0f);
  // Without an icon there is no turn whose completion would clear flag, so it is cleared here;
  // otherwise later presses would be ignored.
  if (!settingsIcon) {
    flag = false;
    return;
  }
  turn_.Kill();
  // The turn is relative: -180 degrees on opening and +180 on closing bring the icon back to where
  // it began.
  turn_ = Tweens::Rotate(*settingsIcon, glm::vec3(0, 0, closing ? 180.0f : -180.0f), kFadeSeconds)
              .SetRelative()
              .SetRealTime()
              .SetLink(*this)
              .OnComplete([this] { flag = false; });
}

void SettingsPanel::FadeTo(float to) {
  fade_.Kill();
  // The start follows from the target, not from the current alpha: opening runs from 0 to 1,
  // closing from 1 to 0.
  float from = to > 0 ? 0.0f : 1.0f;
  // Shared by the two lambdas below, which run after this method has returned and need the same
  // value.
  auto value = std::make_shared<float>(from);
  fade_ = Tweens::To([value] { return *value; },
                     [this, value, to](float v) {
                       *value = v;
                       // Touch follows the target, not the progress: an opening panel takes input
                       // from the first step of the fade, and a closing one refuses it from the
                       // first step.
                       SetAlpha(v, to > 0);
                     },
                     to, kFadeSeconds)
              .SetRealTime()
              .SetLink(*this);
}

void SettingsPanel::SoundButtonPressed() {
  sound = !sound;
  ShowPair(soundEnabled, soundDisabled, sound);
  PlayerPrefs::SetInt(SavedKeys::Sound, sound ? 1 : 0);
  // Hands over all the settings again, not just the one that changed; the others are assigned the
  // values they already had.
  Apply();
}

void SettingsPanel::VibrationButtonPressed() {
  vibration = !vibration;
  ShowPair(vibrationEnabled, vibrationDisabled, vibration);
  PlayerPrefs::SetInt(SavedKeys::Vibration, vibration ? 1 : 0);
  Apply();
}

void SettingsPanel::MusicVolumePressed() {
  // Steps from the member, not from a fresh read. Starting at 1, successive presses give 0, 0.25,
  // 0.5, 0.75 and 1 again.
  musicVolume = NextVolume(musicVolume);
  PlayerPrefs::SetFloat(SavedKeys::MusicVolume, musicVolume);
  if (musicFill) musicFill->SetFillAmount(musicVolume);
  Apply();
}

void SettingsPanel::EffectsVolumePressed() {
  // Goes through the same steps as the music volume but on its own member and key, so neither
  // affects the other.
  effectsVolume = NextVolume(effectsVolume);
  PlayerPrefs::SetFloat(SavedKeys::EffectsVolume, effectsVolume);
  if (effectsFill) effectsFill->SetFillAmount(effectsVolume);
  Apply();
}

void SettingsPanel::LargeTextPressed() {
  largeText = !largeText;
  PlayerPrefs::SetInt(SavedKeys::LargeText, largeText ? 1 : 0);
  ShowPair(largeTextEnabled, largeTextDisabled, largeText);
  // Text scale changes at once, to kLargeTextScale or back to 1.
  Apply();
}

void SettingsPanel::ReducedMotionPressed() {
  reducedMotion = !reducedMotion;
  PlayerPrefs::SetInt(SavedKeys::ReducedMotion, reducedMotion ? 1 : 0);
  ShowPair(reducedMotionEnabled, reducedMotionDisabled, reducedMotion);
  Apply();
}

// The phone build's one plain vibration that makes it declare the permission; a pulse here.
void SettingsPanel::EnableVibrationAndroidManifest() { Haptics::Play(HapticPulse::Heavy); }

}  // namespace grocer

using grocer::SettingsPanel;
GROCER_COMPONENT(SettingsPanel, t) {
  t.Field("soundEnabled", &SettingsPanel::soundEnabled);
  t.Field("soundDisabled", &SettingsPanel::soundDisabled);
  t.Field("vibrationEnabled", &SettingsPanel::vibrationEnabled);
  t.Field("vibrationDisabled", &SettingsPanel::vibrationDisabled);
  t.Field("background", &SettingsPanel::background);
  t.Field("settingsIcon", &SettingsPanel::settingsIcon);
  t.Field("musicFill", &SettingsPanel::musicFill);
  t.Field("effectsFill", &SettingsPanel::effectsFill);
  t.Field("largeTextEnabled", &SettingsPanel::largeTextEnabled);
  t.Field("largeTextDisabled", &SettingsPanel::largeTextDisabled);
  t.Field("reducedMotionEnabled", &SettingsPanel::reducedMotionEnabled);
  t.Field("reducedMotionDisabled", &SettingsPanel::reducedMotionDisabled);
  t.Method("SettingsPanelButtonPressed", &SettingsPanel::SettingsPanelButtonPressed);
  t.Method("SoundButtonPressed", &SettingsPanel::SoundButtonPressed);
  t.Method("VibrationButtonPressed", &SettingsPanel::VibrationButtonPressed);
  t.Method("MusicVolumePressed", &SettingsPanel::MusicVolumePressed);
  t.Method("EffectsVolumePressed", &SettingsPanel::EffectsVolumePressed);
  t.Method("LargeTextPressed", &SettingsPanel::LargeTextPressed);
  t.Method("ReducedMotionPressed", &SettingsPanel::ReducedMotionPressed);
  t.Method("UpdateVisuals", &SettingsPanel::UpdateVisuals);
  t.Method("EnableVibrationAndroidManifest", &SettingsPanel::EnableVibrationAndroidManifest);
}
