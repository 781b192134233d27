// PlayerPrefs: the game's saved progress, typed int and float values under string keys. Reads
// come from memory; every write goes through to the attached store at once, and the store commits
// the writes of one frame together at the end of the frame. A read never hands out NaN or an
// infinity: such a saved float reads as the caller's default, and the log names the key once.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace grocer {

struct PrefValue {
  enum class Type { Int, Float };
  Type type = Type::Int;
  int i = 0;
  float f = 0;
};

// What a saved value reads as through GetInt or GetFloat. A value of the other number type is
// converted (a float rounds to the nearest int, clamped to the int range); a float that is not a
// finite number gives the fallback. `problem` is empty unless the saved value could not be read
// as it is; it then says why, for the log.
template <typename T>
struct PrefReading {
  T value{};
  std::string problem;
};
PrefReading<int> ReadPrefAsInt(const PrefValue& saved, int fallback);
PrefReading<float> ReadPrefAsFloat(const PrefValue& saved, float fallback);  // a non-finite fallback reads as 0

// Where values persist. The SQLite store is the game's; tests run without one.
class PrefsBackend {
 public:
  virtual ~PrefsBackend() = default;
  virtual void Write(const std::string& key, const PrefValue& value) = 0;
  virtual void Delete(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  virtual void Commit() = 0;  ///< end of frame: everything written so far becomes durable
};

class PlayerPrefs {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Commits the frame's writes (the frame calls it; so does quitting).
  static void Save();

  // Replaces the values in memory with `values` and sends later writes to `backend` (not owned;
  // null for memory only).
  static void Attach(PrefsBackend* backend, std::map<std::string, PrefValue, std::less<>> values);
  static void Detach();  // memory only, emptied
  static const std::map<std::string, PrefValue, std::less<>>& All();
};

}  // namespace grocer
