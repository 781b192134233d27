// Scene includes: the store is several files a designer can read one at a time. An entry
// {"include": "game/hud.json"} in an "objects" or "children" list is replaced by the objects of
// that file, and its templates join the scene's. Everything is expanded before the loader builds
// anything, so a template may be used in any file; objects from an included file carry the name
// of their file (kSourceFileKey) so that errors name the file a person has to open.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace grocer {

// Marks an object description that came from another file than its parent's; kept for the
// loader, refused in scene files.
inline constexpr const char* kSourceFileKey = "@file";

// Returns the scene as one document {"objects": [...], "templates": {...}} with every include
// replaced. `file` names the document in errors and anchors its includes; includes must stay
// inside `sceneFolder` (the folder of the root scene file). An empty `sceneFolder` refuses
// includes (a scene given as text has no files around it). Throws SceneError.
nlohmann::json ExpandIncludes(nlohmann::json document, const std::string& file, const std::string& sceneFolder);

}  // namespace grocer
