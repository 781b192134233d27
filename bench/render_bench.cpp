// Render cost: one offscreen frame of a store-like scene (about 300 objects: floor, walls,
// shelves full of products, crates, a checkout, people) at the game's 540x960, next to a frame
// that draws only the background and the overlays. Counters report draw calls and triangles.
// GROCER_BENCH_SCREENSHOT=store.png saves a picture of the benchmark store.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/render/gl_context.h"
#include "platform/render/render_stats.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screenshot.h"
#include <cstdlib>
#include "platform/scene_loader.h"
#include "platform/time.h"

#include <epoxy/gl.h>

namespace grocer {
namespace {

// One MeshRenderer component as scene JSON. The center argument offsets the mesh from its object,
// so a shelf 0.8 high with center 0.4 stands on its object's origin, from 0 to 0.8.
nlohmann::json MeshJson(const std::string& mesh, nlohmann::json size, const std::string& color, bool shadow = false,
                        nlohmann::json center = {0, 0, 0}) {
  return {{"type", "MeshRenderer"}, {"mesh", mesh},          {"size", size},
          {"center", center},       {"material", {{"_Color", color}}}, {"castShadow", shadow}};
}

// The components argument is a JSON array, so callers put braces around even a single MeshJson.
// Children have positions relative to this object, which is why products and heads use small local
// offsets.
nlohmann::json SceneObject(const std::string& name, nlohmann::json position, nlohmann::json components,
                      nlohmann::json children = nlohmann::json::array()) {
  return {{"name", name}, {"position", position}, {"components", components}, {"children", children}};
}

}  // namespace

// A store of the size the game reaches mid-way: 6 shelves of 24 products, 12 crates, a till,
// 8 customers and the player.
std::string StoreLikeSceneJson() {
  using nlohmann::json;
  json objects = json::array();
  objects.push_back({{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 17, -13}}, {"rotation", {50, 0, 0}},
                     {"components", {{{"type", "Camera"}, {"fieldOfView", 42}, {"backgroundColor", "#BFE6F5"}}}}});
  objects.push_back(SceneObject("Floor", {0, 0, 0}, {MeshJson("plane", {14, 1, 26}, "#F6E7D7")}));
  // The yard lies 0.01 below the floor, and the buy zone further down 0.02 above it. On one shared
  // height the planes would fight for the same depth values and flicker.
  objects.push_back(SceneObject("Yard", {0, -0.01, 0}, {MeshJson("plane", {60, 1, 80}, "#BFE3B4")}));
  const char* wallColor = "#F2D7E4";
  objects.push_back(SceneObject("WallBack", {0, 0.75, 13}, {MeshJson("box", {14.4, 1.5, 0.4}, wallColor)}));
  objects.push_back(SceneObject("WallLeft", {-7, 0.75, 0}, {MeshJson("box", {0.4, 1.5, 26}, wallColor)}));
  objects.push_back(SceneObject("WallRight", {7, 0.75, 0}, {MeshJson("box", {0.4, 1.5, 26}, wallColor)}));
  const char* productColors[] = {"#FF7B7B", "#FFD84D", "#72D38A", "#6FA8FF", "#FFA559", "#C99BFF"};
  for (int s = 0; s < 6; ++s) {
    // Odd shelves stand on the right and even ones on the left, and the integer division s / 2
    // gives the row. Shelf 3 lands at x 3.2, z 9 - 1 * 4.5 = 4.5.
    float x = s % 2 ? 3.2f : -3.2f, z = 9.0f - static_cast<float>(s / 2) * 4.5f;
    json products = json::array();
    for (int i = 0; i < 24; ++i) {
      // Eight columns and three rows, in the shelf's own space: product 23 is at x -1.4 + 7 * 0.4
      // = 1.4, y 0.96 + 2 * 0.32 = 1.6. The lowest row has its underside at 0.96 - 0.15 = 0.81,
      // just clear of the shelf top at 0.8.
      float px = -1.4f + static_cast<float>(i % 8) * 0.4f, py = 0.96f + static_cast<float>(i / 8) * 0.32f;
      // True for shelves 1 and 4, so 48 products are cylinders and the other 96 are rounded boxes.
      bool round = s % 3 == 1;
      products.push_back(SceneObject("Product" + std::to_string(i), {px, py, 0},
                                     {MeshJson(round ? "cylinder" : "roundedBox", {0.3, 0.3, 0.3}, productColors[s])}));
    }
    objects.push_back(SceneObject("Shelf" + std::to_string(s), {x, 0, z},
                                  {MeshJson("roundedBox", {3.6, 0.8, 1.0}, "#FFFFFF", true, {0, 0.4, 0})}, products));
  }
  // Three rows of four, where c / 4 must stay an integer division to give the row. Crate 11 is at
  // x -5.5 + 3 * 0.85 = -2.95, z -9 - 2 * 0.85 = -10.7, and y 0.3 is half a crate's height.
  for (int c = 0; c < 12; ++c)
    objects.push_back(SceneObject("Crate" + std::to_string(c), {-5.5 + (c % 4) * 0.85, 0.3, -9 - (c / 4) * 0.85},
                                  {MeshJson("roundedBox", {0.7, 0.6, 0.7}, "#E0A96D", true)}));
  // The register's height is local to the till: 0.5 + 0.7 = 1.2, less half its own 0.4, puts its
  // base on the till top at 1.0.
  objects.push_back(SceneObject("Till", {3.5, 0.5, -5}, {MeshJson("roundedBox", {3, 1, 1.1}, "#7FD6C9", true)},
                                {SceneObject("Register", {0.8, 0.7, 0}, {MeshJson("roundedBox", {0.6, 0.4, 0.5}, "#56657A")})}));
  objects.push_back(SceneObject("BuyZone", {-3, 0.02, -5}, {MeshJson("plane", {2, 1, 2}, "#FFFFFF")}));
  // Index 0 is the player, with its own colour and place; 1 to 8 are customers, spread along x and
  // staggered over three depths. Customer 8 stands at x -4.5 + 8.8 = 4.3, z 2.5 - 2 * 1.5 = -0.5.
  for (int p = 0; p < 9; ++p) {
    std::string color = p == 0 ? "#3D7BFF" : productColors[p % 6];
    float x = p == 0 ? 0 : -4.5f + static_cast<float>(p) * 1.1f, z = p == 0 ? -2 : 2.5f - static_cast<float>(p % 3) * 1.5f;
    objects.push_back(SceneObject(p == 0 ? "Player" : "Customer" + std::to_string(p), {x, 0.7, z},
                                  {MeshJson("capsule", {0.55, 1.4, 0.55}, color, true)},
                                  {SceneObject("Head", {0, 0.95, 0}, {MeshJson("sphere", {0.5, 0.5, 0.5}, "#FFE1C4")})}));
  }
  objects.push_back({{"name", "Sparkle"}, {"position", {-3, 0.2, -5}},
                     {"components", {{{"type", "ParticleSystem"}, {"emissionRate", 12}, {"startColor", "#FFF3A0"}, {"startSpeed", 1.5}, {"startSize", 0.35}}}}});
  return json{{"objects", objects}}.dump();
}

namespace {

// Leaves a loaded scene that has run exactly one frame. The timed loop calls the renderer alone,
// so the scene does not advance between iterations and they all draw the same state.
void PrepareScene(bool withStore) {
  Log::SetEcho(false);
  PlayerPrefs::Detach();
  Engine::Instance().Reset();
  if (withStore) SceneLoader::LoadString(Engine::Instance().scene(), StoreLikeSceneJson(), "bench store");
  else SceneLoader::LoadString(Engine::Instance().scene(), R"({"objects": [{"name": "Main Camera", "components": [{"type": "Camera"}]}]})");
  Engine::Instance().Frame(Time::kFixedStep);
  // Taken after that first frame and before any timing, so asking for the picture adds nothing to
  // the measured loop.
  if (withStore && std::getenv("GROCER_BENCH_SCREENSHOT")) RenderScreenshot(std::getenv("GROCER_BENCH_SCREENSHOT"), 540, 960);
}

// An offscreen 540x960 target in the hidden context, so the frame is timed as the window draws it.
struct Offscreen {
  // Zero means not created: the destructor tests fbo to know whether there is anything to delete.
  GLuint fbo = 0, color = 0, depth = 0;
  bool ok = false;
  Offscreen(int w, int h) {
    std::string error;
    // Without a context no OpenGL call may be made. Returning here leaves ok false and fbo 0, so
    // the destructor makes none either.
    if (!GlContext::MakeCurrent(&error)) return;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    // An incomplete framebuffer also leaves ok false, but its names exist by then and the
    // destructor still deletes them. The framebuffer stays bound for the caller to draw into.
    ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  ~Offscreen() {
    if (!fbo) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
  }
};

void RenderFrames(benchmark::State& state, bool withStore) {
  PrepareScene(withStore);
  // Created after PrepareScene, whose optional screenshot renders too, so this framebuffer's
  // binding is the later one when the loop starts.
  Offscreen target(540, 960);
  if (!target.ok) {
    state.SkipWithError("no offscreen OpenGL context");
    return;
  }
  unsigned char pixel[4];
  for (auto _ : state) {
    SceneRenderer::Instance().RenderFrame(540, 960);
    // Reading one pixel waits for the GPU, so the frame is timed to its end.
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    benchmark::DoNotOptimize(pixel);
  }
  // These numbers describe the last frame alone, so the counters do not grow with the number of
  // iterations.
  RenderStats stats = LastFrameStats();
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["triangles"] = static_cast<double>(stats.triangles);
  state.counters["instances"] = stats.instances;
  // Runs while target is still alive, so the scene is torn down before the framebuffer is deleted
  // at the end of the scope.
  Engine::Instance().Reset();
}

void BM_RenderStoreFrame540x960(benchmark::State& state) { RenderFrames(state, true); }
// The baseline: subtracting its time from the store's gives roughly what the store's objects cost.
void BM_RenderClearAndOverlays540x960(benchmark::State& state) { RenderFrames(state, false); }

}  // namespace

BENCHMARK(BM_RenderStoreFrame540x960)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderClearAndOverlays540x960)->Unit(benchmark::kMillisecond);

}  // namespace grocer
