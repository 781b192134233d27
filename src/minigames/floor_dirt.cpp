/*
 * Builds a floor patch from small planes and switches off those a brush passes over. Start fills
 * cells_ and wiped_ row by row, so the index r * cols + c from CellsUnderBrush fits both. Update
 * recomputes the cell centres from cols, rows and size, so these must not change after Start.
 */
#include "minigames/floor_dirt.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/render/renderer.h"

namespace grocer {

std::vector<int> CellsUnderBrush(int cols, int rows, glm::vec2 size, glm::vec2 point, float radius) {
  std::vector<int> cells;
  // Also keeps the divisions below from dividing by zero.
  if (cols <= 0 || rows <= 0 || size.x <= 0 || size.y <= 0) return cells;
  const glm::vec2 cell(size.x / static_cast<float>(cols), size.y / static_cast<float>(rows));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      glm::vec2 centre(-size.x / 2 + (static_cast<float>(c) + 0.5f) * cell.x,
                       -size.y / 2 + (static_cast<float>(r) + 0.5f) * cell.y);
      glm::vec2 d = centre - point;
      if (d.x * d.x + d.y * d.y <= radius * radius) cells.push_back(r * cols + c);
    }
  return cells;
}

void FloorDirt::Start() {
  // Limits the objects created below to 64 x 64 = 4096, and stores the result for Update to use.
  cols = std::clamp(cols, 1, 64);
  rows = std::clamp(rows, 1, 64);
  const glm::vec2 cell(size.x / static_cast<float>(cols), size.y / static_cast<float>(rows));
  Scene& scene = Engine::Instance().scene();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      GameObject& patch = scene.CreateObject("Dirt" + std::to_string(r * cols + c), &transform());
      patch.transform().SetLocalPosition({-size.x / 2 + (static_cast<float>(c) + 0.5f) * cell.x, 0,
                                          -size.y / 2 + (static_cast<float>(r) + 0.5f) * cell.y});
      auto& mesh = patch.AddComponent<MeshRenderer>();
      mesh.mesh = MeshKind::Plane;
      // A little bigger than the cell so the dirt reads as one layer, a blotchier shade per cell.
      mesh.size = glm::vec3(cell.x * 1.05f, 1, cell.y * 1.05f);
      // The remainder runs from 0 to 4, so the shade runs from 0.85 to 1; row 0, column 1 gives 3
      // and 0.9625.
      const float shade = 0.85f + 0.15f * static_cast<float>((r * 7 + c * 13) % 5) / 4.0f;
      mesh.material().SetColor(Color(dirtColor.r * shade, dirtColor.g * shade, dirtColor.b * shade, dirtColor.a));
      cells_.emplace_back(&mesh);
    }
  wiped_.assign(cells_.size(), false);
}

float FloorDirt::CleanShare() const {
  return wiped_.empty() ? 0 : static_cast<float>(wipedCount_) / static_cast<float>(wiped_.size());
}

void FloorDirt::Update() {
  if (!brush || raised_ || !brush->gameObject().activeInHierarchy()) return;
  glm::vec3 local = transform().InverseTransformPoint(brush->position());
  for (int index : CellsUnderBrush(cols, rows, size, {local.x, local.z}, brushRadius)) {
    // Skipping wiped cells counts each one once, however long the brush rests on it.
    if (index >= static_cast<int>(wiped_.size()) || wiped_[index]) continue;
    wiped_[index] = true;
    ++wipedCount_;
    if (cells_[index]) cells_[index]->SetEnabled(false);
  }
  // With 192 cells and a threshold of 0.9, 172 wiped cells fall short and 173 raise the event. The
  // flag is set first and ends all later wiping.
  if (CleanShare() >= threshold) {
    raised_ = true;
    onClean.Invoke();
  }
}

void FloorDirt::Describe(nlohmann::json& out) const {
  out["floorDirt"] = {{"clean", CleanShare()}, {"raised", raised_}};
}

}  // namespace grocer

using grocer::FloorDirt;
GROCER_COMPONENT(FloorDirt, t) {
  t.Field("size", &FloorDirt::size);
  t.Field("cols", &FloorDirt::cols);
  t.Field("rows", &FloorDirt::rows);
  t.Field("brush", &FloorDirt::brush);
  t.Field("brushRadius", &FloorDirt::brushRadius);
  t.Field("threshold", &FloorDirt::threshold);
  t.Field("dirtColor", &FloorDirt::dirtColor);
  t.Field("onClean", &FloorDirt::onClean);
  t.Required("brush");
}
