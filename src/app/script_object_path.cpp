#include "app/script_object_path.h"

#include <cctype>
#include <vector>

#include "platform/game_object.h"
#include "platform/scene.h"

namespace grocer {

namespace {

// One part of a path: a name and which of the objects of that name (0 when no "#N" is given).
struct PathPart {
  std::string name;
  size_t index = 0;
};

// "Customer#2" is (Customer, 2); a "#" not followed by digits alone belongs to the name.
PathPart ParsePart(const std::string& text) {
  const size_t hash = text.rfind('#');
  if (hash == std::string::npos || hash + 1 == text.size() || hash + 1 + 9 < text.size()) return {text, 0};
  for (size_t i = hash + 1; i < text.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return {text, 0};
  return {text.substr(0, hash), std::stoul(text.substr(hash + 1))};
}

GameObject* Pick(const std::vector<GameObject*>& candidates, const PathPart& part) {
  size_t seen = 0;
  for (GameObject* object : candidates) {
    if (object->IsBeingDestroyed() || object->name != part.name) continue;
    if (seen++ == part.index) return object;
  }
  return nullptr;
}

std::vector<GameObject*> ChildrenOf(const GameObject& parent) {
  std::vector<GameObject*> children;
  for (Transform* child : parent.transform().children()) children.push_back(&child->gameObject());
  return children;
}

}  // namespace

GameObject* FindScriptObject(const Scene& scene, const std::string& path) {
  GameObject* at = nullptr;
  size_t start = 0;
  for (;;) {
    const size_t slash = path.find('/', start);
    const PathPart part = ParsePart(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    at = Pick(at ? ChildrenOf(*at) : scene.roots(), part);
    if (!at || slash == std::string::npos) return at;
    start = slash + 1;
  }
}

}  // namespace grocer
