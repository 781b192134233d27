// AudioClip: a short mono sound the game plays: the clink of a note on a money pile, the pop of a
// product landing on a shelf, the whoosh of a crate picked up. Every clip is synthesised from
// oscillators and envelopes when first needed, so the game ships no sound files.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/field_names.h"

namespace grocer {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;      ///< samples per second
  std::vector<float> samples;  ///< mono, -1..1

  float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0; }  ///< seconds
};

class AudioClips {
 public:
  // The clip of that name ("pop", "clink", "coin", "whoosh", "click", "cash", "slap", "error"), or null.
  static const AudioClip* Find(const std::string& name);
  static const std::vector<std::string>& Names();
  static std::string NameList();  ///< for error messages
  // Adds or replaces a clip (tests, extra sounds made in code).
  static void Add(AudioClip clip);
};

// A clip named in a scene file ("clip": "clink"); unknown names are refused by the loader.
struct AudioClipRef {
  std::string name;
  const AudioClip* get() const { return name.empty() ? nullptr : AudioClips::Find(name); }
  explicit operator bool() const { return get() != nullptr; }
};

template <>
struct FieldCodec<AudioClipRef> {
  static void Decode(AudioClipRef& out, const nlohmann::json& v, LoadContext& ctx);
};

}  // namespace grocer
