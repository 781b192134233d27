// The loader's spacing rule: a zone that acts when stood on keeps the player's width from every
// other such zone and from the places the player stands to work, or the scene is refused with
// both objects named.
#include "platform/floor_spacing.h"

#include <gtest/gtest.h>

#include "platform/component_type.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// A purchase zone in miniature: it acts, and may open an object once bought.
class SpacingSign : public Component {
 public:
  Ref<GameObject> opens;
};
// A till in miniature: the player works there.
class SpacingTill : public Component {};

}  // namespace
}  // namespace grocer

using grocer::SpacingSign;
using grocer::SpacingTill;
GROCER_COMPONENT(SpacingSign, t) {
  t.Field("opens", &SpacingSign::opens);
  t.OnTheFloor(grocer::FloorRole::Acts);
  t.Opens([](const SpacingSign& sign) { return std::vector<const grocer::GameObject*>{sign.opens.Get()}; });
}
GROCER_COMPONENT(SpacingTill, t) { t.OnTheFloor(grocer::FloorRole::Workplace); }

namespace grocer {
namespace {

// A 1 x 1 zone of `type` centred at (x, z).
std::string Zone(const std::string& name, const std::string& type, float x, float z, const std::string& extra = "") {
  return R"({"name":")" + name + R"(","position":[)" + std::to_string(x) + ",0," + std::to_string(z) +
         R"(],"components":[{"type":"BoxCollider","isTrigger":true,"center":[0,1,0],"size":[1,2,1]},{"type":")" + type +
         "\"" + extra + "}]}";
}

const char* kPlayer = R"({"name":"Player","tag":"Player","components":[{"type":"CharacterController","radius":0.35}]})";

struct SpacingCase {
  const char* what;
  std::string objects;
  const char* refusal;  ///< part of the message, "" when the scene loads
};

void PrintTo(const SpacingCase& c, std::ostream* os) { *os << c.what; }

class FloorSpacing : public testing::EngineTest, public ::testing::WithParamInterface<SpacingCase> {};

TEST_P(FloorSpacing, RefusesOnlyZonesOneStanceTouchesTogether) {
  const SpacingCase& c = GetParam();
  std::string error;
  try {
    Load(R"({"objects":[)" + c.objects + "]}");
  } catch (const SceneError& e) { error = e.what(); }
  if (std::string(c.refusal).empty()) EXPECT_EQ(error, "");
  else EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FloorSpacing,
    ::testing::Values(
        SpacingCase{
            "a sign a third of a unit from a till",
            std::string(kPlayer) + "," + Zone("Till", "SpacingTill", 0, 0) + "," + Zone("Sign", "SpacingSign", 0, 1.3f),
            "object 'Till' (SpacingTill) and test.json: object 'Sign' (SpacingSign) lie 0.30 apart, less than "
            "the player's width of 0.70"},
        SpacingCase{
            "a sign the player's width from a till",
            std::string(kPlayer) + "," + Zone("Till", "SpacingTill", 0, 0) + "," + Zone("Sign", "SpacingSign", 1.7f, 0),
            ""},
        SpacingCase{
            "two signs corner to corner, half a unit apart",
            std::string(kPlayer) + "," + Zone("A", "SpacingSign", 0, 0) + "," + Zone("B", "SpacingSign", 1.35f, 1.4f),
            "object 'A' (SpacingSign) and test.json: object 'B' (SpacingSign) lie 0.53 apart"},
        SpacingCase{"two tills side by side",
                    std::string(kPlayer) + "," + Zone("A", "SpacingTill", 0, 0) + "," + Zone("B", "SpacingTill", 1, 0),
                    ""},
        SpacingCase{"a sign on the till it sells",
                    std::string(kPlayer) + "," + Zone("Till", "SpacingTill", 0, 0) + "," +
                        Zone("Sign", "SpacingSign", 0, 0, R"(,"opens":"Till")"),
                    ""},
        SpacingCase{"no player to touch them",
                    Zone("Till", "SpacingTill", 0, 0) + "," + Zone("Sign", "SpacingSign", 0, 1), ""}),
    [](const ::testing::TestParamInfo<SpacingCase>& info) { return testing::CaseName(info.param.what); });

TEST(LevelGap, IsTheDistanceBetweenTheNearestPointsOnTheFloor) {
  EXPECT_FLOAT_EQ(LevelGap({0, 0, 0}, {1, 1, 1}, {2, 5, 0}, {3, 6, 1}), 1) << "height does not count";
  EXPECT_FLOAT_EQ(LevelGap({0, 0, 0}, {1, 1, 1}, {4, 0, 5}, {5, 1, 6}), 5) << "corner to corner";
  EXPECT_FLOAT_EQ(LevelGap({0, 0, 0}, {2, 1, 2}, {1, 0, 1}, {3, 1, 3}), 0) << "overlapping";
}

}  // namespace
}  // namespace grocer
