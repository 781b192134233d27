/*
 * Keeps typed numbers in one in-memory store and passes changes on to an attached backend. Getters
 * find an entry through a hash index, convert it to the type asked for and hand the result to
 * Reported, which logs an unreadable value once. Setters go through Put, which updates the map,
 * the index and the set of logged keys before writing to the backend. No getter asks the backend,
 * so saved values are visible only after Attach has supplied them. The store has no locking, so
 * calls from several threads must be serialised by the caller.
 */
#include "platform/player_prefs.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <unordered_map>

#include "platform/log.h"

namespace grocer {

namespace {

using PrefMap = std::map<std::string, PrefValue, std::less<>>;

struct Store {
  PrefMap values;
  // The same entries found by hash: components read their keys several times a frame, and a
  // walk down the ordered map compares long keys at every level. Views point into the map's own
  // keys, which stay put until their entry is erased.
  std::unordered_map<std::string_view, PrefMap::iterator> index;
  PrefsBackend* backend = nullptr;
  std::set<std::string, std::less<>> reported;  ///< keys whose unreadable value was logged

  // A miss comes back as values.end(), so callers compare with the map's end and never with the
  // index's.
  PrefMap::iterator Find(std::string_view key) {
    auto found = index.find(key);
    return found == index.end() ? values.end() : found->second;
  }
  // Needed whenever the map is replaced as a whole, because the old iterators and key views refer
  // to the former entries.
  void Reindex() {
    index.clear();
    for (auto it = values.begin(); it != values.end(); ++it) index.emplace(it->first, it);
  }
};

Store& OpenStore() {
  static Store store;
  return store;
}

void Put(std::string_view key, const PrefValue& value) {
  Store& s = OpenStore();
  auto it = s.Find(key);
  if (it == s.values.end()) {
    it = s.values.emplace(std::string(key), value).first;
    // The view is taken from the stored key, not from the caller's `key`, whose characters may be
    // gone after the call.
    s.index.emplace(it->first, it);
  } else {
    it->second = value;
  }
  // A new value starts with a clean record: if it is unreadable too, the next read logs again.
  if (auto seen = s.reported.find(key); seen != s.reported.end()) s.reported.erase(seen);
  if (s.backend) s.backend->Write(it->first, value);
}

// Components read their keys every frame; the log says it once per key.
template <typename T>
T Reported(std::string_view key, PrefReading<T> read) {
  if (read.problem.empty()) return read.value;
  Store& s = OpenStore();
  if (s.reported.emplace(std::string(key)).second)
    Log::Warning("Saved value \"" + std::string(key) + "\" " + read.problem);
  return read.value;
}

float FiniteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

// The shortest text that reads back as `value`: 50, 12.5, 0.1.
std::string Shortest(float value) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::to_string(value);
}

}  // namespace

PrefReading<int> ReadPrefAsInt(const PrefValue& saved, int fallback) {
  if (saved.type == PrefValue::Type::Int) return {saved.i, ""};
  // NaN has to leave here: both range comparisons below are false for it, so it would reach the
  // cast to int.
  if (!std::isfinite(saved.f))
    return {fallback, "is not a finite number; the default " + std::to_string(fallback) + " is used"};
  // Compared as doubles, where both ends of the int range are exact: converting a float beyond
  // them to int is undefined.
  double rounded = std::round(static_cast<double>(saved.f));
  constexpr double kLowest = std::numeric_limits<int>::min();
  constexpr double kHighest = std::numeric_limits<int>::max();
  // A saved 3e9 reads as 2147483647 and -3e9 as -2147483648, while 2.5 passes and has been rounded
  // away from zero to 3.
  if (rounded < kLowest || rounded > kHighest) {
    int clamped = rounded < kLowest ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    return {clamped, "is too large for a whole number and reads as " + std::to_string(clamped)};
  }
  return {static_cast<int>(rounded), ""};
}

PrefReading<float> ReadPrefAsFloat(const PrefValue& saved, float fallback) {
  // Ints beyond 2^24 may lose their last digit: 16777217 reads as 16777216.
  if (saved.type == PrefValue::Type::Int) return {static_cast<float>(saved.i), ""};
  if (std::isfinite(saved.f)) return {saved.f, ""};
  float used = FiniteOrZero(fallback);
  return {used, "is not a finite number; the default " + Shortest(used) + " is used"};
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  Store& s = OpenStore();
  auto it = s.Find(key);
  if (it == s.values.end()) return defaultValue;
  return Reported(key, ReadPrefAsInt(it->second, defaultValue));
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  Store& s = OpenStore();
  auto it = s.Find(key);
  // The default is filtered on this path too, so an absent key with a NaN default gives 0.
  if (it == s.values.end()) return FiniteOrZero(defaultValue);
  return Reported(key, ReadPrefAsFloat(it->second, defaultValue));
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Put(key, {PrefValue::Type::Int, value, 0}); }

void PlayerPrefs::SetFloat(std::string_view key, float value) { Put(key, {PrefValue::Type::Float, 0, value}); }

bool PlayerPrefs::HasKey(std::string_view key) {
  Store& s = OpenStore();
  return s.Find(key) != s.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  Store& s = OpenStore();
  auto it = s.Find(key);
  if (it == s.values.end()) return;
  // The backend and the index both need the key's text, which lives in the map entry, so that
  // entry is erased last.
  if (s.backend) s.backend->Delete(it->first);
  s.index.erase(std::string_view(it->first));
  s.values.erase(it);
  if (auto seen = s.reported.find(key); seen != s.reported.end()) s.reported.erase(seen);
}

void PlayerPrefs::DeleteAll() {
  Store& s = OpenStore();
  s.index.clear();
  s.values.clear();
  s.reported.clear();
  if (s.backend) s.backend->DeleteAll();
}

void PlayerPrefs::Save() {
  if (OpenStore().backend) OpenStore().backend->Commit();
}

void PlayerPrefs::Attach(PrefsBackend* backend, std::map<std::string, PrefValue, std::less<>> values) {
  OpenStore().values = std::move(values);
  OpenStore().Reindex();
  OpenStore().backend = backend;
  OpenStore().reported.clear();
}

// Unlike DeleteAll this leaves the backend's data alone, and it does not commit: writes still
// waiting need a Save beforehand.
void PlayerPrefs::Detach() {
  OpenStore().index.clear();
  OpenStore().values.clear();
  OpenStore().backend = nullptr;
  OpenStore().reported.clear();
}

// The reference is to the live map, so later writes show through it and iterators into it do not
// survive an Attach or a deletion of their entry.
const std::map<std::string, PrefValue, std::less<>>& PlayerPrefs::All() { return OpenStore().values; }

}  // namespace grocer
