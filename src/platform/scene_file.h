// SceneFile: reads one scene file (JSON) from disk for the loader. A scene file is outside input,
// so reading is bounded: only regular files, at most kMaxSceneFileBytes, nested at most
// kMaxSceneNesting levels deep, and every refusal is a SceneError naming the file and the place.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace grocer {

inline constexpr size_t kMaxSceneFileBytes = 8u << 20;  ///< bytes; the whole store is ~0.3 MB
// Arrays and objects inside one another; the store goes 18 deep. Bounds the parse, the copies of
// descriptions and the loader's recursion, which all follow the nesting.
inline constexpr int kMaxSceneNesting = 96;
// Objects inside one another, counting included files and template copies; the store goes 7 deep.
inline constexpr int kMaxObjectDepth = 40;
// Bytes of all the files a scene is made of, counting a file once for each time it is included.
inline constexpr size_t kMaxSceneTotalBytes = 32u << 20;
// Objects one load may make, counting every template copy and grid cell (and the copy built to
// check each template); the store makes ~3000. Copies of copies grow with the power of their depth long
// before any other limit is met.
inline constexpr size_t kMaxSceneObjects = 100000;

// Reads and parses `path`; `bytes` (if given) receives the file's size. Throws SceneError.
nlohmann::json ReadSceneFile(const std::string& path, size_t* bytes = nullptr);
// Parses scene text; `fileLabel` names it in errors. Throws SceneError.
nlohmann::json ParseSceneText(const std::string& text, const std::string& fileLabel);

}  // namespace grocer
