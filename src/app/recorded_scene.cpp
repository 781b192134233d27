#include "app/recorded_scene.h"

#include <system_error>

namespace grocer {

namespace {

namespace fs = std::filesystem;

// `file` by its real path under the real scenes folder, or empty when it lies anywhere else.
fs::path InsideScenes(const fs::path& scenesDir, const fs::path& file) {
  std::error_code ec;
  fs::path folder = fs::weakly_canonical(fs::absolute(scenesDir, ec), ec);
  fs::path real = fs::weakly_canonical(fs::absolute(file, ec), ec);
  if (ec) return {};
  fs::path inside = real.lexically_relative(folder);
  if (inside.empty() || inside == "." || *inside.begin() == "..") return {};
  if (real.extension() != ".json" || !fs::is_regular_file(real, ec)) return {};
  return inside;
}

std::string NotAGameScene(const fs::path& scenesDir, const std::string& scene) {
  return "its scene '" + scene + "' is not one of the game's scene files (under " + scenesDir.string() + ")";
}

}  // namespace

bool SceneToRecord(const fs::path& scenesDir, const std::string& given, std::string& recorded, std::string& error) {
  fs::path inside = InsideScenes(scenesDir, given);
  if (inside.empty()) return error = NotAGameScene(scenesDir, given) + ", and a recording replays only those", false;
  recorded = inside.generic_string();
  return true;
}

bool SceneToReplay(const fs::path& scenesDir, const std::string& recorded, std::string& path, std::string& error) {
  fs::path named(recorded);
  fs::path inside = InsideScenes(scenesDir, named.is_absolute() ? named : scenesDir / named);
  if (inside.empty()) return error = NotAGameScene(scenesDir, recorded), false;
  path = (scenesDir / inside).string();
  return true;
}

}  // namespace grocer
