// The settings: sound and vibration switches created on at the first run and saved at once; the
// music and effect volumes, larger text and reduced motion saved and applied; the gear's panel
// fades in and out and ignores a press during its turn.
#include "ui/settings_panel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/saved_keys.h"
#include "platform/accessibility.h"
#include "platform/audio/audio.h"
#include "platform/game_object.h"
#include "platform/haptics.h"
#include "platform/transform_tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Checks the volume arithmetic, then drives the settings panel by calling its press methods and
// reading the results in the global audio, haptics and accessibility state, in the saved keys and
// in the icons. Open() is called by each test and not by SetUp, because the panel takes its
// starting state from the saved keys and a test may need to write them first. Resetting the engine
// between two Open() calls stands for a restart: the global state is cleared while the saved keys
// stay.
TEST(VolumeSteps, GoUpByQuartersAndWrapToSilence) {
  EXPECT_FLOAT_EQ(NextVolume(0), 0.25f);
  EXPECT_FLOAT_EQ(NextVolume(0.25f), 0.5f);
  // A value between steps goes to the next quarter above it, not up by 0.25, which would give
  // 0.85.
  EXPECT_FLOAT_EQ(NextVolume(0.6f), 0.75f);
  EXPECT_FLOAT_EQ(NextVolume(1), 0);
  // An unreadable volume falls back to full, not to silence; numbers out of range are clamped to 0
  // or 1.
  EXPECT_FLOAT_EQ(SanitizedVolume(std::nanf("")), 1);
  EXPECT_FLOAT_EQ(SanitizedVolume(7), 1);
  EXPECT_FLOAT_EQ(SanitizedVolume(-1), 0);
}

// Each switch has a pair of icons, one for on and one for off. The camera is there for the
// reduced-motion test, which compares its shake with the gear's.
constexpr const char* kSettingsScene = R"({"objects":[
  {"name":"Main Camera","components":[{"type":"Camera"}]},
  {"name":"HUD","components":[{"type":"Canvas"},
    {"type":"SettingsPanel","soundEnabled":"HUD/Panel/SoundOn","soundDisabled":"HUD/Panel/SoundOff",
     "vibrationEnabled":"HUD/Panel/VibrationOn","vibrationDisabled":"HUD/Panel/VibrationOff",
     "background":"HUD/Panel","settingsIcon":"HUD/Gear","musicFill":"HUD/Panel/Music","effectsFill":"HUD/Panel/Effects",
     "largeTextEnabled":"HUD/Panel/LargeOn","largeTextDisabled":"HUD/Panel/LargeOff",
     "reducedMotionEnabled":"HUD/Panel/StillOn","reducedMotionDisabled":"HUD/Panel/StillOff"}],
   "children":[{"name":"Gear","components":[{"type":"RectTransform"}]},
     {"name":"Panel","components":[{"type":"RectTransform"},{"type":"CanvasGroup"}],"children":[
       {"name":"SoundOn"},{"name":"SoundOff"},{"name":"VibrationOn"},{"name":"VibrationOff"},
       {"name":"LargeOn"},{"name":"LargeOff"},{"name":"StillOn"},{"name":"StillOff"},
       {"name":"Music","components":[{"type":"RectTransform"},{"type":"Image"}]},
       {"name":"Effects","components":[{"type":"RectTransform"},{"type":"Image"}]}]}]}]})";

class Settings : public testing::EngineTest {
 protected:
  void Open() {
    Load(kSettingsScene);
    Step();
  }
  SettingsPanel& panel() { return *Obj("HUD").GetComponent<SettingsPanel>(); }
  bool Shown(const std::string& icon) { return Obj("HUD/Panel/" + icon).activeSelf(); }
  float alpha() { return Obj("HUD/Panel").GetComponent<CanvasGroup>()->alpha; }
};

TEST_F(Settings, TheFirstRunSwitchesSoundAndVibrationOn) {
  Open();
  // The fallback of -1 proves that the key was written; a missing key would otherwise look like a
  // default.
  EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::Sound, -1), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::Vibration, -1), 1);
  EXPECT_EQ(AudioListener::volume.load(), 1);
  EXPECT_TRUE(Haptics::Enabled());
  EXPECT_TRUE(Shown("SoundOn"));
  EXPECT_FALSE(Shown("SoundOff"));
  EXPECT_EQ(alpha(), 0) << "the panel is hidden at the start";
}

TEST_F(Settings, ASavedSilenceStartsSilentAndTheSwitchesAreSavedAtOnce) {
  // Must come before Open(): a key that already exists is respected, and the first-run value of 1
  // is not written over it.
  PlayerPrefs::SetInt(SavedKeys::Sound, 0);
  Open();
  EXPECT_EQ(AudioListener::volume.load(), 0);
  EXPECT_TRUE(Shown("SoundOff"));
  panel().SoundButtonPressed();
  EXPECT_EQ(AudioListener::volume.load(), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::Sound), 1);
  // Vibration had no saved key, so it started on and a single press turns it off.
  panel().VibrationButtonPressed();
  EXPECT_FALSE(Haptics::Enabled());
  EXPECT_EQ(PlayerPrefs::GetInt(SavedKeys::Vibration), 0);
  EXPECT_TRUE(Shown("VibrationOff"));
}

TEST_F(Settings, VolumesTextSizeAndMotionAreSavedAndComeBackAfterARestart) {
  Open();
  panel().MusicVolumePressed();  // 1 -> 0
  panel().EffectsVolumePressed();
  panel().EffectsVolumePressed();  // 1 -> 0 -> 0.25
  panel().LargeTextPressed();
  panel().ReducedMotionPressed();
  EXPECT_FLOAT_EQ(AudioListener::musicVolume.load(), 0);
  EXPECT_FLOAT_EQ(AudioListener::effectsVolume.load(), 0.25f);
  EXPECT_FLOAT_EQ(Accessibility::textScale, Accessibility::kLargeTextScale);
  EXPECT_TRUE(Accessibility::reducedMotion);
  Engine::Instance().Reset();
  // Shows that the reset really cleared the setting, so the true value found after the second
  // Open() can only come from the saved key.
  EXPECT_FALSE(Accessibility::reducedMotion);
  Open();
  EXPECT_FLOAT_EQ(AudioListener::musicVolume.load(), 0);
  EXPECT_FLOAT_EQ(AudioListener::effectsVolume.load(), 0.25f);
  // The bar mirrors the restored volume without any press.
  EXPECT_FLOAT_EQ(Obj("HUD/Panel/Effects").GetComponent<Image>()->fillAmount, 0.25f);
  EXPECT_FLOAT_EQ(Accessibility::textScale, Accessibility::kLargeTextScale);
  EXPECT_TRUE(Accessibility::reducedMotion);
  EXPECT_TRUE(Shown("StillOn"));
}

TEST_F(Settings, ReducedMotionKeepsTheViewStillButNotTheStore) {
  Open();
  panel().ReducedMotionPressed();
  Transform& camera = Obj("Main Camera").transform();
  Tweens::ShakePosition(camera, 0.5f, 1.0f);
  Transform& gear = Obj("HUD/Gear").transform();
  // The same shake on an object that is not the camera serves as the control.
  Tweens::ShakePosition(gear, 0.5f, 1.0f);
  bool gearMoved = false;
  for (int i = 0; i < 20; ++i) {
    Step();
    EXPECT_EQ(camera.localPosition(), glm::vec3(0));
    // Collected over all frames, since a shake may pass through its rest position in any one of
    // them, while the camera must be at rest in every frame.
    gearMoved = gearMoved || gear.localPosition() != glm::vec3(0);
  }
  EXPECT_TRUE(gearMoved) << "only the view keeps still";
}

TEST_F(Settings, TheGearFadesThePanelInAndOutAndIgnoresAPressDuringItsTurn) {
  Open();
  panel().SettingsPanelButtonPressed();
  StepSeconds(0.1);
  panel().SettingsPanelButtonPressed();  // ignored: still turning
  // 0.25 s after the first press. Had the second press counted, the panel would be fading out
  // again instead of standing at full alpha.
  StepSeconds(0.15);
  EXPECT_FLOAT_EQ(alpha(), 1);
  EXPECT_TRUE(Obj("HUD/Panel").GetComponent<CanvasGroup>()->interactable);
  Time::timeScale = 0;  // the gear works while the store is paused
  panel().SettingsPanelButtonPressed();
  // The fade finishes although timeScale is 0, so it must run on unscaled time.
  StepSeconds(0.25);
  EXPECT_FLOAT_EQ(alpha(), 0);
  EXPECT_FALSE(Obj("HUD/Panel").GetComponent<CanvasGroup>()->interactable);
}

}  // namespace
}  // namespace grocer
