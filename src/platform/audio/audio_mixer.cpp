/*
 * Keeps the sounding voices in start order: Play appends one, Mix renders and advances them, and
 * Advance moves the same positions on without rendering. Positions count clip samples, so pitch
 * and both sample rates meet in one step per output frame. A voice holds only a pointer to its
 * clip, which must outlive it.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace grocer {

// Clip samples per output frame: a 22050 Hz clip at pitch 2 into 44100 Hz output steps 2 * 22050 /
// 44100 = 1.
double AudioMixer::Step(const Voice& v) const {
  return static_cast<double>(v.pitch) * v.clip->sampleRate / std::max(sampleRate, 1);
}

VoiceId AudioMixer::Play(const AudioClip& clip, float volume, float pitch, bool loop, uint64_t owner) {
  // Refusing empty clips keeps the fmod by clip size in Mix and Advance from dividing by zero. No
  // voice has id 0, since ids start at 1.
  if (clip.samples.empty()) return 0;
  if (voices_.size() >= std::max<size_t>(maxVoices, 1)) {
    // Cut the oldest one-shot; only when every voice loops, the oldest loop.
    auto victim = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
    voices_.erase(victim != voices_.end() ? victim : voices_.begin());
  }
  Voice v{nextId_++, &clip, 0.0, std::max(volume, 0.0f), std::clamp(pitch, 0.01f, 8.0f), loop, owner};
  voices_.push_back(v);
  return v.id;
}

void AudioMixer::Stop(VoiceId voice) {
  std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void AudioMixer::StopOwner(uint64_t owner) {
  // Owner 0 marks ungrouped voices, which must not be cut together.
  if (owner == 0) return;
  std::erase_if(voices_, [&](const Voice& v) { return v.owner == owner; });
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
}

bool AudioMixer::OwnerPlaying(uint64_t owner) const {
  return owner != 0 && std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.owner == owner; });
}

void AudioMixer::Mix(float* out, int frames, float masterVolume) {
  std::fill(out, out + std::max(frames, 0), 0.0f);
  for (Voice& v : voices_) {
    const std::vector<float>& s = v.clip->samples;
    const double size = static_cast<double>(s.size());
    const double step = Step(v);
    for (int i = 0; i < frames; ++i) {
      if (v.position >= size) {
        if (!v.loop) break;
        // Keeps the overshoot so the loop stays in time: in a 100-sample clip, position 101.5
        // resumes at 1.5.
        v.position = std::fmod(v.position, size);
      }
      // Linear interpolation between neighbouring samples; a loop wraps to its start.
      size_t a = static_cast<size_t>(v.position);
      size_t b = a + 1 < s.size() ? a + 1 : (v.loop ? 0 : a);
      float t = static_cast<float>(v.position - static_cast<double>(a));
      out[i] += (s[a] + (s[b] - s[a]) * t) * v.volume;
      v.position += step;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= static_cast<double>(v.clip->samples.size()); });
  const float master = std::max(masterVolume, 0.0f);
  // Clamping waits for the full sum: two voices at 0.8 with master 0.5 give 0.8, not a clipped
  // 0.5.
  for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i] * master, -1.0f, 1.0f);
}

void AudioMixer::Advance(double seconds) {
  if (seconds <= 0) return;
  for (Voice& v : voices_) {
    v.position += Step(v) * seconds * sampleRate;
    if (v.loop) v.position = std::fmod(v.position, static_cast<double>(v.clip->samples.size()));
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= static_cast<double>(v.clip->samples.size()); });
}

}  // namespace grocer
