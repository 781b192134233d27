// Interface cost per frame, without a GPU: laying out a full HUD (the upgrade panel open with its
// twelve buttons, the money bar, twenty world labels over shelves) and building its draw list,
// and routing a held touch (which lays the interface out once more).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/player_prefs.h"
#include "platform/scene_loader.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_layout.h"

namespace grocer {
namespace {

// A RectTransform component as scene JSON, with position and size in canvas units.
nlohmann::json Rect(float x, float y, float w, float h) {
  return {{"type", "RectTransform"}, {"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}};
}

// Each benchmark loads this afresh before its timed loop, so building the JSON and the scene is
// never part of a measurement. No engine frame is run on it.
void LoadHud() {
  Log::SetEcho(false);
  PlayerPrefs::Detach();
  Engine::Instance().Reset();
  Input::SetScreenSize(540, 960);
  nlohmann::json hud = {{"name", "HUD"}, {"components", {{{"type", "Canvas"}}}}};
  // The key does not exist yet: indexing creates a null value, and push_back turns null into an
  // array. The panel's children start the same way.
  hud["children"].push_back({{"name", "Stick"}, {"components", {{{"type", "Joystick"}}}}});
  hud["children"].push_back({{"name", "Money"},
                             {"components", {Rect(0, 880, 420, 120), {{"type", "Image"}, {"sprite", "bar"}}}},
                             {"children", {{{"name", "Amount"}, {"components", {{{"type", "Text"}, {"text", "12.5K"}, {"bold", true}}}}}}}});
  nlohmann::json panel = {{"name", "Panel"}, {"components", {Rect(0, -300, 1000, 1200), {{"type", "Image"}, {"sprite", "rounded"}}}}};
  for (int i = 0; i < 12; ++i) {
    // Three columns and four rows, filled from the top left: button 0 is at (-320, 400) and button
    // 11 at (2 * 320 - 320, 3 * -280 + 400) = (320, -440). At 300 by 260 units each, neighbours
    // are 20 apart.
    float x = static_cast<float>(i % 3) * 320 - 320, y = static_cast<float>(i / 3) * -280 + 400;
    panel["children"].push_back(
        {{"name", "Upgrade" + std::to_string(i)},
         {"components", {Rect(x, y, 300, 260), {{"type", "Image"}, {"sprite", "rounded"}}, {{"type", "Button"}}}},
         {"children",
          {{{"name", "Icon"}, {"components", {Rect(0, 50, 100, 100), {{"type", "Image"}, {"sprite", "speed"}}}}},
           {{"name", "Header"}, {"components", {Rect(0, 110, 280, 40), {{"type", "Text"}, {"text", "Player Speed"}}}}},
           {{"name", "Bar"}, {"components", {Rect(0, -40, 240, 30), {{"type", "Image"}, {"sprite", "bar"}, {"fillAmount", 0.4}}}}},
           {{"name", "Cost"}, {"components", {Rect(0, -100, 280, 50), {{"type", "Text"}, {"text", "1250"}, {"bold", true}}}}}}}});
  }
  // The panel is copied into the HUD, so it has to be complete here; a button added to it later
  // would not appear.
  hud["children"].push_back(panel);
  // The labels join the HUD as root objects, not as its children, because each has its own
  // world-space canvas.
  nlohmann::json objects = {hud};
  // A grid of five columns and four rows: label 19 sits at (4 * 0.4 - 0.8, 3 * 0.4 - 0.6) = (0.8,
  // 0.6). The scale of 0.002 shrinks a 200 by 100 rectangle to 0.4 by 0.2 world units.
  for (int i = 0; i < 20; ++i)
    objects.push_back({{"name", "Label" + std::to_string(i)},
                       {"position", {static_cast<float>(i % 5) * 0.4f - 0.8f, static_cast<float>(i / 5) * 0.4f - 0.6f, 0}},
                       {"scale", {0.002, 0.002, 0.002}},
                       {"components", {{{"type", "Canvas"}, {"renderMode", "WorldSpace"}}, Rect(0, 0, 200, 100),
                                       {{"type", "Image"}, {"sprite", "rounded"}, {"color", {0, 0, 0, 0.5}}}}},
                       {"children", {{{"name", "Icon"}, {"components", {{{"type", "Image"}, {"sprite", "Fish"}}}}},
                                     {{"name", "Count"}, {"components", {{{"type", "Text"}, {"text", "3/6"}}}}}}}});
  SceneLoader::LoadJson(Engine::Instance().scene(), {{"objects", objects}}, "bench.json");
}

void BM_UILayout(benchmark::State& state) {
  LoadHud();
  for (auto _ : state) benchmark::DoNotOptimize(UILayout::Build(540, 960));
  Engine::Instance().Reset();
}
BENCHMARK(BM_UILayout);

void BM_UIDrawList(benchmark::State& state) {
  LoadHud();
  // Kept outside the loop, so one list is rebuilt each time instead of a new one being
  // constructed.
  UIDrawList draw;
  for (auto _ : state) {
    draw.Build(540, 960);
    benchmark::DoNotOptimize(draw.spans().size());
  }
  // The end of the last span is the total: a first vertex of 600 and a count of 40 give 640. An
  // empty list has no last span to read, hence the check.
  state.counters["vertices"] = static_cast<double>(draw.spans().empty() ? 0 : draw.spans().back().firstVertex + draw.spans().back().vertexCount);
  Engine::Instance().Reset();
}
BENCHMARK(BM_UIDrawList);

void BM_UIRouteHeldTouch(benchmark::State& state) {
  LoadHud();
  Input::SetPointer({270, 100}, true);
  // Passes the frame of the press before timing starts. The pointer is never lifted, so the loop
  // measures a touch that is already held.
  Input::NewFrame();
  for (auto _ : state) {
    Input::NewFrame();
    UIInput::Route();
  }
  Engine::Instance().Reset();
}
BENCHMARK(BM_UIRouteHeldTouch);

}  // namespace
}  // namespace grocer
