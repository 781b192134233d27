// Scene pieces of the cleaning side activity, shared by the cleaning tests and the whole-store
// test: dirt spots, the dirt controller, the mop stand and a shopkeeper's mop with its brush.
#pragma once

#include <string>

namespace grocer::testing {

inline constexpr const char* kUnlockDirtKey = "UnlockDirtDirts";

// A dirt spot `name` under `parentPath` at (x, 0, z), 2 x 2 world units, cleaned once 70 % of it
// is mopped.
inline std::string DirtSpotJson(const std::string& parentPath, const std::string& name, float x, float z) {
  const std::string path = parentPath + "/" + name;
  return R"({"name":")" + name + R"(","position":[)" + std::to_string(x) + ",0," + std::to_string(z) + R"(],
    "components":[{"type":"PaintableMask","resolution":32,"size":[2,2],"threshold":0.7},
      {"type":"MaskDecal","material":{"_Color":"#5A4630"}},
      {"type":"Dirt","happyParticle":")" + path + R"(/Happy","cleanSpark":")" + path + R"(/Spark"}],
    "children":[{"name":"Happy","components":[{"type":"ParticleSystem","playOnAwake":false,"looping":false,"duration":1}]},
                {"name":"Spark","components":[{"type":"ParticleSystem","playOnAwake":false,"looping":false,"duration":1}]}]})";
}

// The controller "Dirts" (a child of Managers) listing `spotPaths`.
inline std::string DirtControllerJson(const std::string& spotPaths, int selected = 0) {
  return R"({"name":"Dirts","components":[{"type":"DirtController","selectedDirt":)" + std::to_string(selected) +
         R"(,"dirts":[)" + spotPaths + "]}]}";
}

// The mop stand at (x, 0, z) under `parentPath`, with the mop that hangs on it.
inline std::string MopStandJson(const std::string& parentPath, float x, float z) {
  return R"({"name":"MopStand","position":[)" + std::to_string(x) + ",0," + std::to_string(z) + R"(],
    "components":[{"type":"BoxCollider","isTrigger":true,"size":[1.2,2,1.2],"center":[0,1,0]},
      {"type":"MopArea","standMop":")" + parentPath + R"(/MopStand/HangingMop"}],
    "children":[{"name":"HangingMop"}]})";
}

// The shopkeeper's mop (hidden until taken), its head on the floor in front of the player.
inline const char* kPlayerMopJson =
    R"({"name":"Mop","active":false,"children":[
        {"name":"Head","position":[0,0.05,0.6],"components":[{"type":"PaintBrush","radius":0.45}]}]})";

}  // namespace grocer::testing
