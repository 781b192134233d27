// Batching: every copy of one mesh is one instanced draw whatever its size or tint, see-through
// things come after the solid ones, farthest first, and hidden renderers cost nothing.
#include "platform/render/draw_list.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Objects go through the normal scene loader, then Build collects the visible renderers into a
// fresh list, so a second call reflects the scene as it is then. Its default view keeps crates as
// far out as x = 39; the culling test fills in its own view instead.
class DrawLists : public testing::EngineTest {
 protected:
  DrawList Build() {
    DrawList list;
    BuildDrawList(MeshRenderer::AllVisible(), ViewInfo{}, list);
    return list;
  }
  void AddObjects(const nlohmann::json& objects) { Load(nlohmann::json{{"objects", objects}}.dump()); }
  // Alpha is a separate material field beside the colour: below 1 the copy counts as see-through,
  // and at 0 it is left out of the list.
  static nlohmann::json Mesh(const std::string& name, const std::string& mesh, glm::vec3 position, nlohmann::json size,
                             const std::string& color, float alpha = 1) {
    return {{"name", name},
            {"position", {position.x, position.y, position.z}},
            {"components", {{{"type", "MeshRenderer"}, {"mesh", mesh}, {"size", size}, {"material", {{"_Color", color}, {"alpha", alpha}}}}}}};
  }
};

TEST_F(DrawLists, ManyBoxesOfAnySizeAndColourAreOneBatch) {
  nlohmann::json objects = nlohmann::json::array();
  // Sizes cycle through 1, 2 and 3 and colours alternate, so a single batch is possible just when
  // size and tint belong to the instance and not to the batch.
  for (int i = 0; i < 40; ++i)
    objects.push_back(Mesh("Crate" + std::to_string(i), "box", {static_cast<float>(i), 0, 0}, {1 + i % 3, 1, 1}, i % 2 ? "#FF0000" : "#00FF00"));
  AddObjects(objects);
  DrawList list = Build();
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].count, 40u);
  EXPECT_EQ(list.instances.size(), 40u);
}

TEST_F(DrawLists, EachMeshIsItsOwnBatchAndSeeThroughComesLastFarthestFirst) {
  // Solid and glass boxes are interleaved and the nearer glass is loaded first, so neither the
  // grouping nor the far-to-near order can come from load order.
  AddObjects({Mesh("Box1", "box", {0, 0, 1}, {1, 1, 1}, "#FFFFFF"), Mesh("Ball", "sphere", {0, 0, 2}, {1, 1, 1}, "#FFFFFF"),
              Mesh("Glass1", "box", {0, 0, 3}, {1, 1, 1}, "#FFFFFF", 0.5f), Mesh("Box2", "box", {0, 0, 4}, {1, 1, 1}, "#FFFFFF"),
              Mesh("Glass2", "box", {0, 0, 9}, {1, 1, 1}, "#FFFFFF", 0.5f)});
  DrawList list = Build();
  ASSERT_EQ(list.SolidBatchCount(), 2u) << "boxes and the ball";
  ASSERT_EQ(list.batches.size(), 3u) << "the two glass boxes share a batch: they are next in the sort";
  // Solid batches come first, so index 2 is the glass, kept apart from the solid boxes although
  // the mesh is the same.
  const DrawBatch& glass = list.batches[2];
  EXPECT_TRUE(glass.transparent);
  ASSERT_EQ(glass.count, 2u);
  // A batch is a run of count instances starting at first, and column 3 of the model matrix is the
  // position. Blending needs the farther glass drawn before the nearer.
  EXPECT_FLOAT_EQ(list.instances[glass.first].model[3].z, 9) << "the farther one first";
  EXPECT_FLOAT_EQ(list.instances[glass.first + 1].model[3].z, 3);
}

TEST_F(DrawLists, HiddenRenderersAndInvisibleColoursAreLeftOut) {
  AddObjects({Mesh("Shown", "box", {0, 0, 0}, {1, 1, 1}, "#FFFFFF"), Mesh("Hidden", "box", {0, 0, 0}, {1, 1, 1}, "#FFFFFF"),
              Mesh("Inactive", "box", {0, 0, 0}, {1, 1, 1}, "#FFFFFF"), Mesh("Clear", "box", {0, 0, 0}, {1, 1, 1}, "#FFFFFF", 0)});
  // Each of the three goes by a different route: a disabled component, an inactive object and an
  // alpha of 0. That leaves one instance, and enabling Hidden again makes two.
  Obj("Hidden").GetComponent<MeshRenderer>()->SetEnabled(false);
  Obj("Inactive").SetActive(false);
  EXPECT_EQ(Build().instances.size(), 1u);
  Obj("Hidden").GetComponent<MeshRenderer>()->SetEnabled(true);
  EXPECT_EQ(Build().instances.size(), 2u);
}

TEST_F(DrawLists, ShadowCastersGetABlobOnTheFloorUnderThem) {
  Load(R"({"objects": [
    {"name": "Crate", "position": [2, 0.5, 3],
     "components": [{"type": "MeshRenderer", "mesh": "box", "castShadow": true}]},
    {"name": "Shelf", "components": [{"type": "MeshRenderer", "mesh": "box"}]}]})");
  DrawList list = Build();
  // The shelf does not set castShadow, so a count of 1 also shows that casting is off by default.
  ASSERT_EQ(list.shadows.size(), 1u);
  // The blob takes x and z from the crate but drops from the crate's height of 0.5 to just about
  // floor level.
  glm::vec3 at(list.shadows[0].model[3]);
  EXPECT_FLOAT_EQ(at.x, 2);
  EXPECT_FLOAT_EQ(at.z, 3);
  EXPECT_LT(at.y, 0.1f);
}

TEST_F(DrawLists, TheShapeIsScaledAndPlacedInsideItsObject) {
  Load(R"({"objects": [{"name": "Post", "position": [1, 0, 0], "scale": [2, 2, 2],
    "components": [{"type": "MeshRenderer", "mesh": "cylinder", "size": [0.5, 3, 0.5], "center": [0, 1.5, 0]}]}]})");
  DrawList list = Build();
  ASSERT_EQ(list.instances.size(), 1u);
  // glm matrices are indexed by column, then row: m[1][1] is the height scale, 3 * 2 = 6, and m[3]
  // is the position. The centre is scaled with the object, so y is 1.5 * 2 = 3, while x is the
  // object's own 1.
  const glm::mat4& m = list.instances[0].model;
  EXPECT_FLOAT_EQ(m[1][1], 6) << "3 tall, twice over";
  EXPECT_FLOAT_EQ(m[3][1], 3) << "centre raised 1.5, twice over";
  EXPECT_FLOAT_EQ(m[3][0], 1);
}

TEST_F(DrawLists, CopiesOutOfTheCamerasViewAreLeftOutButTheirShadowsStay) {
  Load(R"({"objects": [
    {"name": "Cam", "components": [{"type": "Camera", "fieldOfView": 60}]},
    {"name": "Ahead", "position": [0, 0, 10], "components": [{"type": "MeshRenderer"}]},
    {"name": "Behind", "position": [0, 0, -10], "components": [{"type": "MeshRenderer"}]},
    {"name": "FarLeft", "position": [-40, 0.5, 10], "components": [{"type": "MeshRenderer", "castShadow": true}]},
    {"name": "EdgeOfView", "position": [6.2, 0, 10], "components": [{"type": "MeshRenderer", "size": [2, 2, 2]}]}]})");
  Camera& camera = *Obj("Cam").GetComponent<Camera>();
  ViewInfo view;
  view.cull = true;
  // With an aspect of 1 and 60 degrees, the view is 10 * tan(30°), about 5.77, to each side at z =
  // 10. EdgeOfView has its centre at 6.2, outside that, but its box starts at 5.2, so a test of
  // centres alone would wrongly drop it.
  view.viewProj = camera.ViewProjection(1);
  DrawList list;
  BuildDrawList(MeshRenderer::AllVisible(), view, list);
  EXPECT_EQ(list.instances.size(), 2u) << "ahead, and the big box reaching into the view's edge";
  // Behind and FarLeft are culled, yet FarLeft's shadow stays in the list because shadows are
  // gathered regardless of the caster's own culling.
  EXPECT_EQ(list.culled, 2);
  EXPECT_EQ(list.shadows.size(), 1u);
}

}  // namespace
}  // namespace grocer
