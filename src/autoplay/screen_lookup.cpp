#include "autoplay/screen_lookup.h"

#include <nlohmann/json.hpp>

#include "platform/render/camera.h"

namespace grocer::autoplay {

using nlohmann::json;

const json* FindInDump(const WorldView& world, const std::string& path) {
  for (const json& o : (*world.raw)["objects"])
    if (o["path"] == path) return &o;
  return nullptr;
}

bool IsUnder(const std::string& path, const std::string& root) { return path.rfind(root + "/", 0) == 0; }

bool ScreenPointOf(const glm::vec3& world, glm::vec2& out) {
  Camera* camera = Camera::main();
  if (!camera) return false;
  glm::vec3 s = camera->WorldToScreenPoint(world);
  if (s.z <= 0) return false;
  out = {s.x, s.y};
  return true;
}

bool ScreenPointOf(const json& object, glm::vec2& out) {
  const json& p = object["position"];
  return ScreenPointOf(glm::vec3(p[0].get<float>(), p[1].get<float>(), p[2].get<float>()), out);
}

}  // namespace grocer::autoplay
