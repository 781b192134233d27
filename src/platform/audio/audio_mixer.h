// AudioMixer: the voices that sound at once and how they add up. Each voice plays a clip at its
// own volume and pitch (the money clinks climb in pitch as notes pile up); the sum is scaled by
// the global volume and clamped. Pure arithmetic on buffers: the device callback drives it, and
// so do tests and headless runs.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace grocer {

using VoiceId = uint64_t;

class AudioMixer {
 public:
  int sampleRate = 44100;  ///< output samples per second
  size_t maxVoices = 24;   ///< beyond it the oldest one-shot is cut off

  // Starts `clip`; `owner` groups the voices of one audio source (0: none). Pitch 2 plays an
  // octave up and twice as fast [Limit: 0.01..8].
  VoiceId Play(const AudioClip& clip, float volume, float pitch, bool loop, uint64_t owner = 0);
  void Stop(VoiceId voice);
  void StopOwner(uint64_t owner);
  void StopAll() { voices_.clear(); }
  bool IsPlaying(VoiceId voice) const;
  bool OwnerPlaying(uint64_t owner) const;
  size_t VoiceCount() const { return voices_.size(); }

  // Writes `frames` mono samples: the voices summed, times `masterVolume`, clamped to -1..1.
  void Mix(float* out, int frames, float masterVolume);
  // Moves the voices on by `seconds` without output (no device): one-shots end on time.
  void Advance(double seconds);

 private:
  struct Voice {
    VoiceId id;
    const AudioClip* clip;
    double position;  // in clip samples
    float volume, pitch;
    bool loop;
    uint64_t owner;
  };
  double Step(const Voice& v) const;
  std::vector<Voice> voices_;
  VoiceId nextId_ = 1;
};

}  // namespace grocer
