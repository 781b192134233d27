// SaveTransfer: the player's save as a JSON file (`--export-save`, `--import-save`), to keep a copy
// or carry it to another machine. Export writes every saved key with its type; import checks every
// entry of the file before anything changes and refuses the whole file, naming the bad entry.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/player_prefs.h"

namespace grocer {

using SavedValues = std::map<std::string, PrefValue, std::less<>>;

constexpr std::uintmax_t kMaxSaveFileBytes = 8u << 20;  ///< bytes; a save of many stores is far smaller
constexpr size_t kMaxSavedKeyBytes = 512;               ///< bytes of UTF-8 in one key

// {"grocer save": 1, "keys": [{"key": K, "type": "int"|"float", "value": V}, ...]}. Floats that are
// not finite numbers are left out (they read as their defaults anyway) and named in `skipped`.
std::string SaveToJson(const SavedValues& values, std::string* skipped = nullptr);

// Every entry of `text` checked: a JSON object of the form above, keys non-empty, at most
// kMaxSavedKeyBytes, valid UTF-8, without control characters, each once; ints whole numbers in the
// 32-bit range; floats finite and in the float range. False and `error` naming `fileName` and the
// entry on the first bad one; `out` is then left empty.
bool SaveFromJson(std::string_view text, const std::string& fileName, SavedValues& out, std::string& error);

// The current PlayerPrefs (opened from `saveDir`) to `file`, written beside it first and then
// renamed over it, so a failed export never leaves half a file. Only a regular file is replaced,
// never a link, a folder, a device or one of the save's own files; an empty save is not exported
// (importing that file would wipe a save). `exported` is the number of values written.
bool ExportSave(const std::string& file, const std::filesystem::path& saveDir, size_t& exported, std::string& error);

// The checked contents of `file` (size capped), for ApplyImportedSave; a file of no values is
// refused, since importing it would wipe the save.
bool ReadSaveFile(const std::string& file, SavedValues& out, std::string& error);

// Replaces everything in PlayerPrefs with `values` and saves it in one commit.
void ApplyImportedSave(const SavedValues& values);

}  // namespace grocer
