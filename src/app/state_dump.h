// StateDump: the game's state as one JSON object, for scripts and tests: every saved value with
// its type, and every scene object's path, active flag, world position and what its components
// add (a label's text, a button's interactable flag).
#pragma once

#include <nlohmann/json.hpp>

namespace grocer {

nlohmann::json DumpState();

}  // namespace grocer
