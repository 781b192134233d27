// FloorDirt: the dirt layer of the vacuum mini-game's floor, a grid of cells over a floor patch.
// While it is active a brush (the vacuum) wipes the cells under it; when the wiped share reaches
// its threshold it raises its clean event once. The game's shared mesh-painting service is not in
// yet, so this is the vacuum's own small stand-in with the same shape (mask, brush, counter).
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/color.h"
#include "platform/component.h"
#include "platform/scene_event.h"

namespace grocer {

class Renderer;

// Cells of a cols x rows grid over `size` (centred on the origin, x and z) within `radius` of
// `point` (the same local space): their indices, row by row.
std::vector<int> CellsUnderBrush(int cols, int rows, glm::vec2 size, glm::vec2 point, float radius);

class FloorDirt : public Component {
 public:
  glm::vec2 size{3, 4};          ///< world units of the patch (local x and z)
  int cols = 12, rows = 16;      ///< cells across and along
  Ref<Transform> brush;          ///< wipes while it stands over the patch
  float brushRadius = 0.4f;      ///< world units
  float threshold = 0.9f;        ///< wiped share that counts as clean [0..1]
  Color dirtColor{0.45f, 0.36f, 0.25f, 0.85f};
  SceneEvent onClean;            ///< raised once, when the threshold is reached

  float CleanShare() const;      ///< 0..1
  bool IsClean() const { return raised_; }

  void Start() override;
  void Update() override;
  void Describe(nlohmann::json& out) const override;

 private:
  std::vector<Ref<Renderer>> cells_;
  std::vector<bool> wiped_;
  int wipedCount_ = 0;
  bool raised_ = false;
};

}  // namespace grocer
