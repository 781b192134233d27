#include "app/save_transfer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/own_file.h"

namespace grocer {

namespace {

using nlohmann::json;

constexpr int kFormatVersion = 1;
constexpr const char* kFormatKey = "grocer save";

// Returns false so that a caller can set the message and leave in one return statement.
bool Fail(std::string& error, const std::string& message) {
  error = message;
  return false;
}

// What an entry is called in messages: its number and, once known, its key.
std::string EntryName(size_t index, const std::string& key) {
  // People count entries from 1, so index 0 without a known key reads "entry 1".
  std::string name = "entry " + std::to_string(index + 1);
  if (!key.empty()) name += " (key \"" + key + "\")";
  return name;
}

// The parser has already refused invalid UTF-8; control characters would only hide a broken key.
bool HasControlCharacter(const std::string& key) {
  // The bytes must be unsigned: where char is signed, each UTF-8 byte from 0x80 up would be
  // negative, pass the `< 0x20` test and get an accented key refused.
  for (unsigned char c : key)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

// Fills `out` only on success and `problem` only on failure; the caller adds the file and entry to
// the message.
bool ReadValue(const json& value, const std::string& type, PrefValue& out, std::string& problem) {
  if (type == "int") {
    if (!value.is_number_integer()) return problem = "an int value must be a whole number", false;
    // The parser stores non-negative integers as unsigned, and one above the int64 range would
    // wrap if read as signed, so each kind is compared in its own type. 3000000000 fails the first
    // test, -3000000000 the second.
    bool fits = value.is_number_unsigned() ? value.get<std::uint64_t>() <= std::uint64_t{INT32_MAX}
                                           : value.get<std::int64_t>() >= INT32_MIN && value.get<std::int64_t>() <= INT32_MAX;
    if (!fits) return problem = "the int value is outside the 32-bit range", false;
    out = {PrefValue::Type::Int, static_cast<int>(value.get<std::int64_t>()), 0};
    return true;
  }
  if (type == "float") {
    // Whole numbers pass too: a float written as 2 is accepted.
    if (!value.is_number()) return problem = "a float value must be a number", false;
    double number = value.get<double>();
    if (!std::isfinite(number)) return problem = "the float value is not a finite number", false;
    // Tested before the cast, because converting a double beyond the float range is undefined.
    // 1e39 stops here.
    if (std::fabs(number) > std::numeric_limits<float>::max()) return problem = "the float value is outside the float range", false;
    out = {PrefValue::Type::Float, 0, static_cast<float>(number)};
    return true;
  }
  problem = "the type must be \"int\" or \"float\"";
  return false;
}

}  // namespace

// Names are appended to `skipped`, so pass it empty; with null the non-finite floats are dropped
// unnamed.
std::string SaveToJson(const SavedValues& values, std::string* skipped) {
  json keys = json::array();
  for (const auto& [key, value] : values) {
    if (value.type == PrefValue::Type::Int) {
      keys.push_back({{"key", key}, {"type", "int"}, {"value", value.i}});
    } else if (std::isfinite(value.f)) {
      // Widening to double is exact, so the digits written lead back to the same float on import.
      keys.push_back({{"key", key}, {"type", "float"}, {"value", static_cast<double>(value.f)}});
    } else if (skipped) {
      *skipped += (skipped->empty() ? "" : ", ") + ("\"" + key + "\"");
    }
  }
  json document = {{kFormatKey, kFormatVersion}, {"keys", keys}};
  return document.dump(1) + "\n";
}

bool SaveFromJson(std::string_view text, const std::string& fileName, SavedValues& out, std::string& error) {
  out.clear();
  const std::string refused = fileName + ": cannot import the save: ";
  json document;
  try {
    document = json::parse(text);
  } catch (const json::exception& e) {  // a parse error, or a number too large for a double
    return Fail(error, refused + "it is not valid JSON (" + e.what() + ")");
  }
  // These tests come before any `[]`, which on this non-const document would add a missing field
  // as null.
  if (!document.is_object() || !document.contains(kFormatKey))
    return Fail(error, refused + "it is not a grocer save (no \"" + kFormatKey + "\" field)");
  if (document[kFormatKey] != kFormatVersion)
    return Fail(error, refused + "it has format " + document[kFormatKey].dump() + ", this game reads " +
                           std::to_string(kFormatVersion));
  if (!document.contains("keys") || !document["keys"].is_array())
    return Fail(error, refused + "it has no \"keys\" list");

  // Collected apart from `out`, so a bad entry halfway leaves `out` empty and not half filled.
  SavedValues values;
  const json& keys = document["keys"];
  for (size_t index = 0; index < keys.size(); ++index) {
    const json& entry = keys[index];
    std::string key;
    // Holds `key` by reference: messages give just the entry's number until `key` is set below,
    // after the name has passed its checks.
    auto bad = [&](const std::string& problem) { return Fail(error, refused + EntryName(index, key) + ": " + problem); };
    if (!entry.is_object()) return bad("it is not an object");
    for (const auto& [field, unused] : entry.items())
      if (field != "key" && field != "type" && field != "value") return bad("it has an unknown field \"" + field + "\"");
    // `contains` has to go first, since `[]` on a const object requires the field to exist.
    if (!entry.contains("key") || !entry["key"].is_string()) return bad("it has no text \"key\"");
    const std::string& name = entry["key"].get_ref<const std::string&>();
    if (name.empty()) return bad("its key is empty");
    if (name.size() > kMaxSavedKeyBytes)
      return bad("its key is " + std::to_string(name.size()) + " bytes, more than " + std::to_string(kMaxSavedKeyBytes));
    if (HasControlCharacter(name)) return bad("its key holds a control character");
    key = name;
    if (!entry.contains("type") || !entry["type"].is_string()) return bad("it has no text \"type\"");
    if (!entry.contains("value")) return bad("it has no \"value\"");
    PrefValue value;
    std::string problem;
    if (!ReadValue(entry["value"], entry["type"].get<std::string>(), value, problem)) return bad(problem);
    // emplace keeps the first value and reports the clash, so a repeated key is refused, not
    // silently overwritten.
    if (!values.emplace(key, value).second) return bad("the key appears twice");
  }
  out = std::move(values);
  return true;
}

namespace {

// The save's own files (prefs.db, its log, its backups and damaged copies) are never export
// targets: writing JSON over one of them would replace the progress it holds.
bool IsPartOfTheSave(const std::filesystem::path& file, const std::filesystem::path& saveDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path live = saveDir / "prefs.db";
  if (fs::exists(file, ec) && fs::equivalent(file, live, ec)) return true;
  fs::path folder = fs::weakly_canonical(fs::absolute(file, ec).parent_path(), ec);
  if (folder != fs::weakly_canonical(fs::absolute(saveDir, ec), ec)) return false;
  return file.filename().string().rfind("prefs.db", 0) == 0;
}

}  // namespace

bool ExportSave(const std::string& file, const std::filesystem::path& saveDir, size_t& exported, std::string& error) {
  const std::string refused = file + ": cannot export the save there: ";
  const SavedValues& values = PlayerPrefs::All();
  if (values.empty())
    return Fail(error, (saveDir / "prefs.db").string() + ": the save holds no values, so nothing was exported");
  if (IsPartOfTheSave(file, saveDir)) return Fail(error, refused + "it is part of the save itself");
  std::string skipped;
  std::string text = SaveToJson(values, &skipped);
  std::string why;
  if (!WriteWholeFile(file, text, why)) return Fail(error, refused + why);
  exported = static_cast<size_t>(std::count_if(values.begin(), values.end(), [](const auto& entry) {
    return entry.second.type == PrefValue::Type::Int || std::isfinite(entry.second.f);
  }));
  if (!skipped.empty()) error = "left out values that are not finite numbers: " + skipped;
  return true;
}

bool ReadSaveFile(const std::string& file, SavedValues& out, std::string& error) {
  namespace fs = std::filesystem;
  const std::string refused = file + ": cannot import the save: ";
  std::error_code ec;
  fs::file_status status = fs::status(file, ec);
  if (status.type() == fs::file_type::not_found) return Fail(error, refused + "there is no such file");
  if (!fs::is_regular_file(status)) return Fail(error, refused + "it is not a regular file");
  std::uintmax_t size = fs::file_size(file, ec);
  if (ec) return Fail(error, refused + ec.message());
  if (size > kMaxSaveFileBytes)
    return Fail(error, refused + "it is " + std::to_string(size) + " bytes, more than the " +
                           std::to_string(kMaxSaveFileBytes >> 20) + " MiB a save may have");
  std::ifstream in(file, std::ios::binary);
  std::string text;
  char piece[8192];
  while (in.read(piece, sizeof piece) || in.gcount() > 0) {
    text.append(piece, static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxSaveFileBytes) return Fail(error, refused + "it grew past the size a save may have");
  }
  if (!in.eof() || in.bad()) return Fail(error, refused + "it cannot be read");
  if (!SaveFromJson(text, file, out, error)) return false;
  // An export of an empty save (older games wrote one for a mistyped folder) would wipe this one.
  if (out.empty()) return Fail(error, refused + "it holds no saved values, and importing it would wipe the save");
  return true;
}

void ApplyImportedSave(const SavedValues& values) {
  // One frame's transaction: the store commits all of it or, after a crash, none of it.
  PlayerPrefs::DeleteAll();
  // The type must pick the setter, as ReadValue leaves the other member at 0.
  for (const auto& [key, value] : values) {
    if (value.type == PrefValue::Type::Int) PlayerPrefs::SetInt(key, value.i);
    else PlayerPrefs::SetFloat(key, value.f);
  }
  PlayerPrefs::Save();
}

}  // namespace grocer
