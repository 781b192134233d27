// What the mini-game players look up in a state dump: an object by its path, whether one lies
// under another, and where a point of the world shows on the screen through the game's camera.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "autoplay/world_view.h"

namespace grocer::autoplay {

const nlohmann::json* FindInDump(const WorldView& world, const std::string& path);
bool IsUnder(const std::string& path, const std::string& root);
// Pixels (origin bottom-left) where `world` shows through the main camera; false when behind it.
bool ScreenPointOf(const glm::vec3& world, glm::vec2& out);
// The same for a dumped object's position.
bool ScreenPointOf(const nlohmann::json& object, glm::vec2& out);

}  // namespace grocer::autoplay
