// StateDump: the game's state as one JSON object, for scripts and tests: every saved value with
// its type, and every scene object's path, active flag, world position and what its components
// add (a label's text, a button's interactable flag).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace grocer {

// Every object, or only those shown (active in the hierarchy): a player's view of the store,
// several times smaller while later stages and mini-game rooms are hidden.
enum class DumpScope { All, Shown };
nlohmann::json DumpState(DumpScope scope = DumpScope::All);

// The state as JSON text, always valid: a saved key is whatever bytes a save holds, so bytes that
// are not UTF-8 are written as visible escapes. `indent` < 0 prints one line.
std::string DumpStateText(int indent = -1);

// `text` with each byte that is not part of a valid UTF-8 sequence written as "\xFF".
std::string EscapeInvalidUtf8(std::string_view text);

}  // namespace grocer
