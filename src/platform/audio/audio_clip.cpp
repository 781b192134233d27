#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>

#include "platform/field_codec.h"

namespace grocer {

namespace {

constexpr int kRate = 44100;
constexpr float kTau = 6.28318530718f;

// Noise of its own, so that sounds never draw from the game's seeded random numbers.
struct Noise {
  uint32_t state = 0x9E3779B9u;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
  }
};

std::vector<float> Silence(float seconds) { return std::vector<float>(static_cast<size_t>(seconds * kRate), 0.0f); }

float T(size_t i) { return static_cast<float>(i) / kRate; }

// A sine tone with an exponential decay, gliding from `from` to `to` Hz, added at `start` seconds.
void AddTone(std::vector<float>& s, float start, float seconds, float from, float to, float amplitude, float decay,
             float attack = 0.003f) {
  size_t first = static_cast<size_t>(start * kRate);
  size_t count = static_cast<size_t>(seconds * kRate);
  float phase = 0;
  for (size_t i = 0; i < count && first + i < s.size(); ++i) {
    float t = T(i);
    float f = from + (to - from) * std::min(t / seconds, 1.0f);
    phase += kTau * f / kRate;
    float envelope = std::min(t / attack, 1.0f) * std::exp(-t * decay);
    s[first + i] += std::sin(phase) * amplitude * envelope;
  }
}

// Noise through a one-pole low-pass whose cut-off follows `cutoff(t)` (Hz), shaped by `envelope(t)`.
template <class Cutoff, class Envelope>
void AddNoise(std::vector<float>& s, float start, float seconds, float amplitude, Cutoff cutoff, Envelope envelope) {
  Noise noise;
  size_t first = static_cast<size_t>(start * kRate);
  size_t count = static_cast<size_t>(seconds * kRate);
  float y = 0;
  for (size_t i = 0; i < count && first + i < s.size(); ++i) {
    float t = T(i);
    float a = 1 - std::exp(-kTau * cutoff(t) / kRate);
    y += a * (noise.Next() - y);
    s[first + i] += y * amplitude * envelope(t);
  }
}

// Square-ish tone (a few odd harmonics, so it is not harsh).
void AddBuzz(std::vector<float>& s, float start, float seconds, float f, float amplitude) {
  size_t first = static_cast<size_t>(start * kRate);
  size_t count = static_cast<size_t>(seconds * kRate);
  for (size_t i = 0; i < count && first + i < s.size(); ++i) {
    float t = T(i);
    float envelope = std::min(t / 0.005f, 1.0f) * std::min((seconds - t) / 0.02f, 1.0f);
    float v = std::sin(kTau * f * t) + std::sin(3 * kTau * f * t) / 3 + std::sin(5 * kTau * f * t) / 5;
    s[first + i] += v * amplitude * envelope;
  }
}

// Scales the clip so that its loudest sample is `peak`.
void Normalise(std::vector<float>& s, float peak) {
  float top = 0;
  for (float v : s) top = std::max(top, std::abs(v));
  if (top > 0)
    for (float& v : s) v *= peak / top;
}

AudioClip Make(const std::string& name) {
  std::vector<float> s;
  if (name == "pop") {  // a product landing on a shelf
    s = Silence(0.09f);
    AddTone(s, 0, 0.09f, 900, 280, 1, 45);
    Normalise(s, 0.7f);
  } else if (name == "clink") {  // a money note on the pile
    s = Silence(0.3f);
    AddTone(s, 0, 0.3f, 2637, 2637, 0.6f, 18, 0.001f);
    AddTone(s, 0, 0.3f, 3951, 3951, 0.35f, 24, 0.001f);
    AddTone(s, 0, 0.3f, 5274, 5274, 0.2f, 32, 0.001f);
    Normalise(s, 0.6f);
  } else if (name == "coin") {  // two bright notes
    s = Silence(0.35f);
    AddTone(s, 0, 0.08f, 988, 988, 0.8f, 8, 0.002f);
    AddTone(s, 0.07f, 0.28f, 1319, 1319, 0.8f, 11, 0.002f);
    Normalise(s, 0.6f);
  } else if (name == "whoosh") {  // a crate swung onto the stack
    s = Silence(0.35f);
    AddNoise(s, 0, 0.35f, 1, [](float t) { return 300 + 2500 * std::sin(3.14159f * t / 0.35f); },
             [](float t) { return std::pow(std::sin(3.14159f * t / 0.35f), 2.0f); });
    Normalise(s, 0.6f);
  } else if (name == "click") {  // a button
    s = Silence(0.03f);
    AddTone(s, 0, 0.03f, 2200, 1800, 0.7f, 220, 0.0005f);
    AddNoise(s, 0, 0.01f, 0.4f, [](float) { return 6000.0f; }, [](float t) { return 1 - t / 0.01f; });
    Normalise(s, 0.5f);
  } else if (name == "cash") {  // the till: a rattle and a bell
    s = Silence(0.5f);
    AddNoise(s, 0, 0.05f, 0.7f, [](float) { return 4000.0f; }, [](float t) { return 1 - t / 0.05f; });
    AddTone(s, 0.04f, 0.45f, 2093, 2093, 0.6f, 7, 0.001f);
    AddTone(s, 0.04f, 0.45f, 3136, 3136, 0.4f, 9, 0.001f);
    AddTone(s, 0.04f, 0.45f, 4186, 4186, 0.2f, 12, 0.001f);
    Normalise(s, 0.65f);
  } else if (name == "slap") {  // waking a sleeping worker
    s = Silence(0.14f);
    AddNoise(s, 0, 0.14f, 1, [](float t) { return 3500 - 20000 * t; }, [](float t) { return std::exp(-t * 40); });
    AddTone(s, 0, 0.1f, 180, 90, 0.6f, 35);
    Normalise(s, 0.75f);
  } else if (name == "error") {  // a refused action
    s = Silence(0.3f);
    AddBuzz(s, 0, 0.12f, 220, 0.4f);
    AddBuzz(s, 0.15f, 0.13f, 175, 0.4f);
    Normalise(s, 0.45f);
  } else {
    return {};
  }
  return {name, kRate, std::move(s)};
}

const std::vector<std::string> kClipNames = {"pop", "clink", "coin", "whoosh", "click", "cash", "slap", "error"};

std::map<std::string, std::unique_ptr<AudioClip>>& Library() {
  static std::map<std::string, std::unique_ptr<AudioClip>> clips = [] {
    std::map<std::string, std::unique_ptr<AudioClip>> made;
    for (const std::string& name : kClipNames) made[name] = std::make_unique<AudioClip>(Make(name));
    return made;
  }();
  return clips;
}

}  // namespace

const AudioClip* AudioClips::Find(const std::string& name) {
  auto& lib = Library();
  auto it = lib.find(name);
  return it == lib.end() ? nullptr : it->second.get();
}

const std::vector<std::string>& AudioClips::Names() { return kClipNames; }

std::string AudioClips::NameList() {
  std::string out;
  for (const auto& [name, clip] : Library()) out += (out.empty() ? "" : ", ") + name;
  return out;
}

void AudioClips::Add(AudioClip clip) {
  auto& slot = Library()[clip.name];
  // A voice may still be playing the old clip: keep the object, replace what is in it. Only done
  // between frames, when nothing mixes (no device in tests).
  if (slot) *slot = std::move(clip);
  else slot = std::make_unique<AudioClip>(std::move(clip));
}

void FieldCodec<AudioClipRef>::Decode(AudioClipRef& out, const nlohmann::json& v, LoadContext& ctx) {
  if (v.is_null()) {
    out.name.clear();
    return;
  }
  if (!v.is_string()) ctx.Fail("expected a sound name");
  std::string name = v.get<std::string>();
  if (!name.empty() && !AudioClips::Find(name)) ctx.Fail("unknown sound '" + name + "' (known: " + AudioClips::NameList() + ")");
  out.name = name;
}

}  // namespace grocer
