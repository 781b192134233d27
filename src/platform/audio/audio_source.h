// AudioSource: a component that plays sounds for its object: the player's pick-up and money
// sounds, the delivery van's drops, the money pile's clinks. Play() plays its own clip (cutting
// the previous one), PlayOneShot() layers extra sounds on top; pitch and volume are read when a
// sound starts. Switching the object off silences it.
#pragma once

#include <string>

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/component.h"

namespace grocer {

class AudioSource : public Component {
 public:
  AudioClipRef clip;
  float volume = 1;          ///< [Limit: >= 0]
  float pitch = 1;           ///< 1 = as recorded, 2 = an octave up [Limit: 0.01..8]
  bool loop = false;
  bool playOnAwake = false;  ///< plays `clip` whenever the object switches on
  bool mute = false;
  bool music = false;        ///< plays on the music volume of the settings, not the effects volume

  void Play();
  void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1);
  void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1) { PlayOneShot(oneShot.get(), volumeScale); }
  void PlayOneShotNamed(const std::string& clipName);  ///< scene calls; an unknown name is logged
  void Stop();
  bool isPlaying() const;
  AudioChannel Channel() const { return music ? AudioChannel::Music : AudioChannel::Effects; }  ///< its clip or any of its one-shots still sounds

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  VoiceId voice_ = 0;
};

}  // namespace grocer
