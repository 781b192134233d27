#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL.h>

#include <deque>
#include <mutex>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"

namespace grocer {

namespace {

constexpr size_t kPlayedKept = 4096;

struct AudioState : EngineService {
  void Reset() override { Audio::Reset(); }
  std::mutex mutex;  // the device's callback mixes on its own thread
  AudioMixer mixer;
  SDL_AudioDeviceID device = 0;
  bool subsystemUp = false;
  double advancedTo = 0;  // Time::unscaledTime the silent mixer has been moved on to
  std::deque<PlayedSound> played;
};

AudioState& Sound() {
  static AudioState& s = Engine::Services().Get<AudioState>();
  return s;
}

void Callback(void*, Uint8* stream, int bytes) {
  AudioState& s = Sound();
  std::lock_guard lock(s.mutex);
  // SDL gives the length in bytes, so 2048 bytes are 512 float samples.
  s.mixer.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)), AudioListener::volume.load());
}

// Without a device nothing pulls samples: move the voices on by the real time that passed, so
// that one-shots end when they would have been heard to end. Called with the lock held.
void CatchUp(AudioState& s) {
  const double now = Time::unscaledTime;
  if (s.device == 0 && now > s.advancedTo) s.mixer.Advance(now - s.advancedTo);
  // This moves on with a device open too, so time the device has played is not advanced a second
  // time.
  s.advancedTo = now;
}

}  // namespace

bool Audio::OpenDevice() {
  AudioState& s = Sound();
  if (s.device) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("No sound: SDL audio did not start (") + SDL_GetError() + "); the game runs silent");
    return false;
  }
  s.subsystemUp = true;
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 512;  // about 12 ms: sounds follow the action closely
  want.callback = Callback;
  // The last 0 allows no change of format, so SDL converts where needed and the callback can count
  // on mono floats. The device starts paused, and no callback runs before the unpause below.
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    Log::Warning(std::string("No sound: no audio device could be opened (") + SDL_GetError() + "); the game runs silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.subsystemUp = false;
    return false;
  }
  {
    std::lock_guard lock(s.mutex);
    // The silent time has to be settled before the device is set, because CatchUp no longer
    // advances voices after that.
    CatchUp(s);
    s.mixer.sampleRate = have.freq;
    s.device = device;
  }
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void Audio::CloseDevice() {
  AudioState& s = Sound();
  if (s.device) {
    // The lock must not be held here: the callback takes it, and a close waiting for that callback
    // would never return.
    SDL_CloseAudioDevice(s.device);  // waits for a running callback
    s.device = 0;
    s.advancedTo = Time::unscaledTime;
  }
  if (s.subsystemUp) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.subsystemUp = false;
  }
}

bool Audio::DeviceOpen() { return Sound().device != 0; }

float AudioListener::ChannelVolume(AudioChannel channel) {
  float v = channel == AudioChannel::Music ? musicVolume.load() : effectsVolume.load();
  // A NaN would pass through clamp unchanged, so values that are not finite are caught first and
  // play at full volume.
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}

VoiceId Audio::Play(const AudioClip& clip, float volume, float pitch, bool loop, uint64_t owner, AudioChannel channel) {
  AudioState& s = Sound();
  std::lock_guard lock(s.mutex);
  CatchUp(s);
  float channelVolume = AudioListener::ChannelVolume(channel);
  // The record keeps the two volumes apart while the mixer gets their product: 0.8 on a channel at
  // 0.5 is recorded as both numbers and played at 0.4.
  s.played.push_back({clip.name, Time::unscaledTime, volume, pitch, loop, AudioListener::volume.load(), channelVolume, channel});
  if (s.played.size() > kPlayedKept) s.played.pop_front();
  return s.mixer.Play(clip, volume * channelVolume, pitch, loop, owner);
}

void Audio::Stop(VoiceId voice) {
  std::lock_guard lock(Sound().mutex);
  Sound().mixer.Stop(voice);
}

void Audio::StopOwner(uint64_t owner) {
  std::lock_guard lock(Sound().mutex);
  Sound().mixer.StopOwner(owner);
}

bool Audio::IsPlaying(VoiceId voice) {
  std::lock_guard lock(Sound().mutex);
  CatchUp(Sound());
  return Sound().mixer.IsPlaying(voice);
}

bool Audio::OwnerPlaying(uint64_t owner) {
  std::lock_guard lock(Sound().mutex);
  CatchUp(Sound());
  return Sound().mixer.OwnerPlaying(owner);
}

size_t Audio::VoiceCount() {
  std::lock_guard lock(Sound().mutex);
  CatchUp(Sound());
  return Sound().mixer.VoiceCount();
}

std::vector<PlayedSound> Audio::Played() {
  std::lock_guard lock(Sound().mutex);
  // The list is copied under the lock, so the caller's copy stays as it is when more sounds start.
  return {Sound().played.begin(), Sound().played.end()};
}

int Audio::PlayedCount(const std::string& clip) {
  std::lock_guard lock(Sound().mutex);
  int n = 0;
  for (const PlayedSound& p : Sound().played) n += p.clip == clip;
  return n;
}

void Audio::ClearPlayed() {
  std::lock_guard lock(Sound().mutex);
  Sound().played.clear();
}

void Audio::Reset() {
  AudioState& s = Sound();
  std::lock_guard lock(s.mutex);
  s.mixer.StopAll();
  s.played.clear();
  // No voice is left to age, and Play catches up before it adds one, so the jump from 0 to the
  // current time shortens no new sound.
  s.advancedTo = 0;
  AudioListener::volume = 1.0f;
  AudioListener::effectsVolume = 1.0f;
  AudioListener::musicVolume = 1.0f;
}

}  // namespace grocer
