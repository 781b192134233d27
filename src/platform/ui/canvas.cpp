#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/component_type.h"
#include "platform/engine.h"

namespace grocer {

namespace {

struct CanvasList : EngineService {
  std::vector<Ref<Canvas>> canvases;
  void Reset() override { canvases.clear(); }
};

std::vector<Ref<Canvas>>& Canvases() {
  static std::vector<Ref<Canvas>>& canvases = Engine::Services().Get<CanvasList>().canvases;
  return canvases;
}

}  // namespace

float Canvas::ScaleFactorFor(glm::vec2 reference, float match, int screenWidth, int screenHeight) {
  // Blend in log space so that a screen twice as wide and half as tall as the reference gives
  // the same factor whichever way the blend leans at 0.5.
  float byWidth = std::log2(std::max(screenWidth, 1) / std::max(reference.x, 1.0f));
  // The floors of 1 keep a zero-sized screen or reference away from a division by zero and the log
  // of 0.
  float byHeight = std::log2(std::max(screenHeight, 1) / std::max(reference.y, 1.0f));
  float m = std::clamp(match, 0.0f, 1.0f);
  // A 2160 x 960 screen against 1080 x 1920 gives logs of 1 and -1; at match 0.5 they blend to 0,
  // a factor of 1.
  return std::exp2(byWidth + (byHeight - byWidth) * m);
}

float Canvas::ScaleFactor(int screenWidth, int screenHeight) const {
  if (scaleMode == CanvasScaleMode::ShortSide)
    return static_cast<float>(std::max(std::min(screenWidth, screenHeight), 1)) /
           std::max(std::min(referenceResolution.x, referenceResolution.y), 1.0f);
  return ScaleFactorFor(referenceResolution, matchWidthOrHeight, screenWidth, screenHeight);
}

std::vector<Canvas*> Canvas::All() {
  auto& reg = Canvases();
  std::erase_if(reg, [](const Ref<Canvas>& c) { return !c; });
  std::vector<Canvas*> out;
  out.reserve(reg.size());
  for (auto& c : reg) out.push_back(c.Get());
  return out;
}

void Canvas::OnEnable() {
  auto& reg = Canvases();
  // Enabling twice keeps the first place in the list; a canvas disabled in between goes to the
  // end.
  if (std::find(reg.begin(), reg.end(), this) == reg.end()) reg.emplace_back(this);
}

void Canvas::OnDisable() {
  std::erase_if(Canvases(), [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
}

}  // namespace grocer

using grocer::Canvas;
using grocer::RectMask;

GROCER_COMPONENT(Canvas, t) {
  t.Field("renderMode", &Canvas::renderMode);
  t.Field("sortingOrder", &Canvas::sortingOrder);
  t.Field("referenceResolution", &Canvas::referenceResolution);
  t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  t.Field("scaleMode", &Canvas::scaleMode);
  t.Field("faceCamera", &Canvas::faceCamera);
}

GROCER_COMPONENT(RectMask, t) {}
