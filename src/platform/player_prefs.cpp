#include "platform/player_prefs.h"

namespace grocer {

namespace {

struct Store {
  std::map<std::string, PrefValue, std::less<>> values;
  PrefsBackend* backend = nullptr;
};

Store& State() {
  static Store store;
  return store;
}

void Put(std::string_view key, const PrefValue& value) {
  Store& s = State();
  auto it = s.values.find(key);
  if (it == s.values.end()) it = s.values.emplace(std::string(key), value).first;
  else it->second = value;
  if (s.backend) s.backend->Write(it->first, value);
}

}  // namespace

// A value stored with the other type reads as the default, as the preferences of most engines do.
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  auto& values = State().values;
  auto it = values.find(key);
  return it != values.end() && it->second.type == PrefValue::Type::Int ? it->second.i : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  auto& values = State().values;
  auto it = values.find(key);
  return it != values.end() && it->second.type == PrefValue::Type::Float ? it->second.f : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Put(key, {PrefValue::Type::Int, value, 0}); }

void PlayerPrefs::SetFloat(std::string_view key, float value) { Put(key, {PrefValue::Type::Float, 0, value}); }

bool PlayerPrefs::HasKey(std::string_view key) { return State().values.find(key) != State().values.end(); }

void PlayerPrefs::DeleteKey(std::string_view key) {
  Store& s = State();
  auto it = s.values.find(key);
  if (it == s.values.end()) return;
  if (s.backend) s.backend->Delete(it->first);
  s.values.erase(it);
}

void PlayerPrefs::DeleteAll() {
  Store& s = State();
  s.values.clear();
  if (s.backend) s.backend->DeleteAll();
}

void PlayerPrefs::Save() {
  if (State().backend) State().backend->Commit();
}

void PlayerPrefs::Attach(PrefsBackend* backend, std::map<std::string, PrefValue, std::less<>> values) {
  State().values = std::move(values);
  State().backend = backend;
}

void PlayerPrefs::Detach() {
  State().values.clear();
  State().backend = nullptr;
}

const std::map<std::string, PrefValue, std::less<>>& PlayerPrefs::All() { return State().values; }

}  // namespace grocer
