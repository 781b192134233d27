// Materials: scene files set colours by property name, "_Color" and "_BaseColor" are the same
// main colour, and each renderer's material is its own, so tinting one copy leaves the rest.
#include "platform/render/material.h"

#include <gtest/gtest.h>

#include "platform/render/renderer.h"
#include "platform/scene_loader.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// These tests need a loaded scene to reach materials through their renderers; the last test uses a
// bare Material and so does without the engine.
class Materials : public testing::EngineTest {};

TEST_F(Materials, SceneFilesSetNamedColoursFloatsAndAlpha) {
  Load(R"({"objects": [
    {"name": "Glass", "components": [{"type": "MeshRenderer",
      "material": {"_BaseColor": "#FF0000", "alpha": 0.25, "_Emission": 0.5, "_OutlineColor": [0, 0, 1]}}]},
    {"name": "Plain", "components": [{"type": "MeshRenderer", "material": "#00FF00"}]}]})");
  const Material& glass = Obj("Glass").GetComponent<MeshRenderer>()->material();
  // Written as _BaseColor and read as _Color, and the separate alpha field ends up in the colour's
  // fourth channel. The Plain object checks the alias the other way, from a bare colour string.
  EXPECT_EQ(glass.GetColor("_Color"), Color(1, 0, 0, 0.25f));
  EXPECT_TRUE(glass.transparent());
  EXPECT_FLOAT_EQ(glass.emission(), 0.5f);
  // An array of three numbers gets an alpha of 1.
  EXPECT_EQ(glass.GetColor("_OutlineColor"), Color(0, 0, 1, 1));
  EXPECT_EQ(Obj("Plain").GetComponent<MeshRenderer>()->material().GetColor("_BaseColor"), Color(0, 1, 0, 1));
}

TEST_F(Materials, TintingOneCopyOfATemplateLeavesTheOthers) {
  Load(R"({"templates": {"Crate": {"name": "Crate", "components": [{"type": "MeshRenderer", "material": "#AA7744"}]}},
           "objects": []})");
  GameObject& a = SceneLoader::Instantiate(scene(), *scene().GetTemplate("Crate"), nullptr);
  GameObject& b = SceneLoader::Instantiate(scene(), *scene().GetTemplate("Crate"), nullptr);
  // Both copies exist before the tint, so a material shared through the template would show the
  // red in b as well.
  a.GetComponent<MeshRenderer>()->material().SetColor("_Color", Color(1, 0, 0, 1));
  // Colour bytes are divided by 255, so 0xAA, or 170, becomes about 0.667.
  EXPECT_EQ(b.GetComponent<MeshRenderer>()->material().color(), Color(0xAA / 255.0f, 0x77 / 255.0f, 0x44 / 255.0f, 1));
}

TEST_F(Materials, ABadMaterialValueNamesTheFieldInTheError) {
  try {
    Load(R"({"objects": [{"name": "Shelf", "components": [{"type": "MeshRenderer", "material": {"_Color": true}}]}]})");
    // Reached just when Load returns normally; the expected path is the SceneError caught below.
    FAIL() << "a colour of true must not load";
  } catch (const SceneError& e) {
    std::string message = e.what();
    // The message has to lead an author to the spot: the file, the object, and the path of the
    // field inside the component.
    EXPECT_NE(message.find("test.json"), std::string::npos) << message;
    EXPECT_NE(message.find("Shelf"), std::string::npos) << message;
    EXPECT_NE(message.find("material._Color"), std::string::npos) << message;
  }
}

TEST(Material, UnsetPropertiesReadAsWhiteAndZero) {
  Material m;
  EXPECT_EQ(m.GetColor("_RimColor"), Color::White());
  EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0);
  // Reading a default must not store it, so the property still counts as unset after GetColor.
  EXPECT_FALSE(m.HasProperty("_RimColor"));
  m.SetFloat("_Glossiness", 0.4f);
  EXPECT_TRUE(m.HasProperty("_Glossiness"));
}

}  // namespace
}  // namespace grocer
