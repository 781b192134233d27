// SceneLoader: builds scene objects from a scene file (JSON): a tree of objects with their
// transforms and components, plus named templates that the game copies at run time. Bad data
// throws SceneError with the file, the object path and the field, before anything wakes.
//
//   { "templates": { "Customer": { "name": "Customer", "components": [...] } },
//     "objects": [ { "name": "Store", "position": [0, 0, 0], "rotation": [0, 90, 0],
//                    "components": [ { "type": "StoreControl", "stages": ["Store/Stage0"] } ],
//                    "children": [ { "name": "Shelf", "template": "Shelf" },
//                                  { "include": "store/stage0.json" } ] } ] }
//
// A scene may be split into files: an {"include": "path"} entry in an "objects" or "children" list
// takes the objects of that file (see scene_includes.h). A "note" (a string) on any object or
// component is for the people who tune the scene; the game ignores it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/field_codec.h"
#include "platform/template.h"

namespace grocer {

class GameObject;
class Scene;
class Transform;

class SceneLoader {
 public:
  // Adds the file's objects (and those of the files it includes) to the scene and wakes them.
  // Throws SceneError.
  static void LoadFile(Scene& scene, const std::string& path);
  // A scene given as a document or as text; it cannot include files.
  static void LoadJson(Scene& scene, const nlohmann::json& document, const std::string& fileLabel);
  static void LoadString(Scene& scene, const std::string& text, const std::string& fileLabel = "(inline scene)");

  // A live copy of a template under `parent`; throws SceneError on bad template data.
  static GameObject& Instantiate(Scene& scene, const Template& templ, Transform* parent);
  static GameObject& Instantiate(Scene& scene, const TemplateRef& templ, Transform* parent);
  // A copy of a live object, rebuilt from the description it was loaded from.
  static GameObject* Clone(Scene& scene, const GameObject& original, Transform* parent);
};

// Shortcuts on the running game's scene. They log and return null instead of throwing.
GameObject* Instantiate(const TemplateRef& templ, Transform* parent = nullptr);
GameObject* Instantiate(const TemplateRef& templ, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

}  // namespace grocer
