// Audio: the game's sound output. One SDL audio device (opened only by a windowed run) pulls mono
// samples from the mixer; without a device every call still works: voices run out on the real
// clock, and every sound started is recorded with its time, so tests and headless runs can check
// what would have been heard.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"

namespace grocer {

// The global volume, 0 (muted: the settings' sound switch) .. 1, and the settings' volumes of
// the two kinds of sound, each 0..1, applied as a voice starts.
enum class AudioChannel { Effects, Music };
struct AudioListener {
  static inline std::atomic<float> volume{1.0f};
  static inline std::atomic<float> effectsVolume{1.0f};
  static inline std::atomic<float> musicVolume{1.0f};
  static float ChannelVolume(AudioChannel channel);
};

struct PlayedSound {
  std::string clip;
  double time = 0;      ///< Time::unscaledTime when it started, seconds
  float volume = 1;     ///< the voice's own volume, before the global volume
  float pitch = 1;
  bool loop = false;
  float globalVolume = 1;  ///< AudioListener::volume at that moment
  float channelVolume = 1; ///< the settings' volume of its channel at that moment
  AudioChannel channel = AudioChannel::Effects;
};

class Audio {
 public:
  // Opens the sound device for a windowed run. A missing or busy device is a warning, and the
  // game goes on silent. True when sound comes out.
  static bool OpenDevice();
  static void CloseDevice();
  static bool DeviceOpen();

  static VoiceId Play(const AudioClip& clip, float volume, float pitch, bool loop, uint64_t owner = 0,
                      AudioChannel channel = AudioChannel::Effects);
  static void Stop(VoiceId voice);
  static void StopOwner(uint64_t owner);
  static bool IsPlaying(VoiceId voice);
  static bool OwnerPlaying(uint64_t owner);
  static size_t VoiceCount();

  // What was started, oldest first (kept to the last few thousand).
  static std::vector<PlayedSound> Played();
  static int PlayedCount(const std::string& clip);
  static void ClearPlayed();

  // Stops every voice and forgets the record (Engine::Reset does this).
  static void Reset();
};

}  // namespace grocer
