// SettingsPanel: the gear's panel. Its switches are saved at once and act at once: sound on or
// off, vibration on or off, the music and effect volumes (each steps through quarters), larger
// text and reduced motion (the view never shakes). The panel fades in and out while the gear
// turns; a press during that turn is ignored.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/tween.h"

namespace grocer {

class Image;

// The next step of a volume button: a quarter louder, and from full back to silent.
float NextVolume(float volume);
// A saved volume as the game uses it: within 0..1; what is no number is full volume.
float SanitizedVolume(float saved);

class SettingsPanel : public Component {
 public:
  static constexpr float kFadeSeconds = 0.2f;  ///< the panel's fade and the gear's half turn

  bool sound = true;
  bool vibration = true;
  Ref<Transform> soundEnabled, soundDisabled;
  Ref<Transform> vibrationEnabled, vibrationDisabled;
  Ref<Transform> background;    ///< the panel; carries a canvas group
  Ref<Transform> settingsIcon;  ///< the gear's icon
  // Accessibility.
  float musicVolume = 1;        ///< 0..1
  float effectsVolume = 1;      ///< 0..1
  bool largeText = false;
  bool reducedMotion = false;
  Ref<Image> musicFill, effectsFill;  ///< bars showing the two volumes
  Ref<Transform> largeTextEnabled, largeTextDisabled;
  Ref<Transform> reducedMotionEnabled, reducedMotionDisabled;

  void Start() override;
  void SettingsPanelButtonPressed();
  void SoundButtonPressed();
  void VibrationButtonPressed();
  void MusicVolumePressed();
  void EffectsVolumePressed();
  void LargeTextPressed();
  void ReducedMotionPressed();
  // Reads the saved switches (making the absent ones) and sets the icons.
  void UpdateVisuals();
  void EnableVibrationAndroidManifest();
  bool Open() const;

 private:
  void Apply();
  void FadeTo(float to);
  float alpha() const;
  void SetAlpha(float a, bool interactable);

  bool flag = false;  // an open or close animation runs
  Tween fade_, turn_;
};

}  // namespace grocer
