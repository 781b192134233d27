#include "platform/pause_overlay.h"

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ref.h"
#include "platform/scene_loader.h"

namespace grocer {

namespace {

constexpr const char* kName = "PausedOverlay";
constexpr const char* kDocument =
    R"({"objects":[{"name":"PausedOverlay","components":[{"type":"Canvas","sortingOrder":2000,"scaleMode":"ShortSide"},
  {"type":"InterfaceLayer","layer":"system","modal":true}],
  "children":[{"name":"Dim","components":[{"type":"RectTransform","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
      {"type":"Image","color":"#0B1320C0"}],
    "children":[{"name":"Card","components":[{"type":"RectTransform","sizeDelta":[700,300]},{"type":"Image","color":"#F1F5FB","sprite":"rounded","cornerRadius":56}],
      "children":[{"name":"Title","components":[{"type":"RectTransform","sizeDelta":[640,100],"anchoredPosition":[0,50]},
          {"type":"Text","text":"Paused","fontSize":80,"color":"#24324A","bold":true}]},
        {"name":"Hint","components":[{"type":"RectTransform","sizeDelta":[640,80],"anchoredPosition":[0,-70]},
          {"type":"Text","text":"Back to the window to go on","fontSize":40,"color":"#7A869A"}]}]}]}]}]})";

Ref<GameObject>& Overlay() {
  static Ref<GameObject> overlay;
  return overlay;
}

}  // namespace

void PauseOverlay::Show() {
  if (Overlay()) return;
  Scene& scene = Engine::Instance().scene();
  try {
    SceneLoader::LoadString(scene, kDocument, "(pause overlay)");
  } catch (const std::exception& e) {
    // A failed load is only logged and the game goes on; the reference stays empty, so the next
    // Show tries again.
    Log::Error(std::string("Cannot show the pause overlay: ") + e.what());
    return;
  }
  for (GameObject* root : scene.roots())
    if (root->name == kName) Overlay() = root;
}

void PauseOverlay::Hide() {
  if (Overlay()) Engine::Instance().scene().Destroy(*Overlay());
  Overlay().Reset();
}

bool PauseOverlay::Shown() { return static_cast<bool>(Overlay()); }

}  // namespace grocer
