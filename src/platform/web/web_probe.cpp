// What the browser test reads from the running game (web/test/browser_test.mjs): a saved value,
// how many frames have run, where an object stands, how large the world was drawn. Only the
// browser build has them.
#if GROCER_WEB
#include <emscripten.h>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/render/scene_renderer.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/transform.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE int grocer_saved_int(const char* key) { return grocer::PlayerPrefs::GetInt(key, -1); }

EMSCRIPTEN_KEEPALIVE int grocer_frame_count() { return static_cast<int>(grocer::Time::frameCount); }

// The object's position along x (axis 0), y (1) or z (2); NaN when there is no such object.
EMSCRIPTEN_KEEPALIVE float grocer_object_position(const char* path, int axis) {
  grocer::GameObject* object = grocer::Engine::Instance().scene().Find(path);
  if (!object || axis < 0 || axis > 2) return __builtin_nanf("");
  return object->transform().position()[axis];
}

// The last frame's world, in pixels: its width (axis 0) or height (1).
EMSCRIPTEN_KEEPALIVE int grocer_world_size(int axis) {
  grocer::PixelSize size = grocer::SceneRenderer::Instance().lastWorldSize();
  return axis == 0 ? size.width : size.height;
}

}  // extern "C"
#endif
