// Transforms in a small store hierarchy: after each kind of edit (a walker moving, a crate handed
// to another parent, a rig part turning, an object switched off and on) every world value must be
// what the chain of local values gives, and the versions that physics, navigation and the query
// grid compare must change exactly for the transforms that may have moved.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/scene.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Store
//   Walker
//     Body
//       Crate
//     Arm
//   Shelf
// Other
const std::vector<std::string> kHierarchyNames = {"Store", "Walker", "Body", "Crate", "Arm", "Shelf", "Other"};

// Declared early because the two types need each other: an edit takes the fixture by reference,
// and the fixture is parameterised with the edit.
class TransformHierarchyFixture;

struct TransformHierarchyEdit {
  // Becomes the last part of the test's name, so it must be unique and made of letters and digits.
  std::string name;
  std::function<void(TransformHierarchyFixture&)> edit;
  std::set<std::string> moved;  // whose versions must change; every other one must not
};
// GoogleTest finds this by argument lookup and prints the name in its messages; without it a
// parameter would appear as raw bytes.
void PrintTo(const TransformHierarchyEdit& edit, std::ostream* out) { *out << edit.name; }

// World values worked out from the local ones, walking the chain from the top with the same
// products in the same order: a stale cache anywhere shows as a difference.
glm::mat4 ChainMatrix(const Transform& t) {
  // Read from the right: a point is scaled, then turned, then moved. Another order would give a
  // different matrix for any transform that combines these.
  glm::mat4 local = glm::translate(glm::mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                    glm::scale(glm::mat4(1), t.localScale());
  return t.parent() ? ChainMatrix(*t.parent()) * local : local;
}
// A top transform returns its local rotation untouched; normalising happens once per level below
// it. The results are compared exactly, so an extra normalise could already make them differ.
glm::quat ChainRotation(const Transform& t) {
  return t.parent() ? glm::normalize(ChainRotation(*t.parent()) * t.localRotation()) : t.localRotation();
}
// Multiplies component by component and ignores rotations. Crate gets (2, 2, 2) * (1, 0.5, 1) *
// (1, 1, 1) * (0.8, 0.8, 0.8), about (1.6, 0.8, 1.6).
glm::vec3 ChainScale(const Transform& t) {
  return t.parent() ? ChainScale(*t.parent()) * t.localScale() : t.localScale();
}

glm::quat YawTurn(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
glm::quat Pitch(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }

class TransformHierarchyFixture : public testing::EngineTest,
                                  public ::testing::WithParamInterface<TransformHierarchyEdit> {
 public:
  // Public because the edits are lambdas outside the class and reach the transforms through it. An
  // unknown name throws from at instead of adding an empty entry.
  Transform& T(const std::string& name) { return *transforms_.at(name); }

  void BuildStore() {
    auto add = [&](const std::string& name, const std::string& parent, glm::vec3 position, glm::quat rotation,
                   glm::vec3 scale) {
      Transform* up = parent.empty() ? nullptr : transforms_.at(parent);
      Transform& t = scene().CreateObject(name, up).transform();
      t.SetLocalPosition(position);
      t.SetLocalRotation(rotation);
      t.SetLocalScale(scale);
      transforms_[name] = &t;
    };
    add("Store", "", {1, 0, 2}, YawTurn(30), glm::vec3(2));
    add("Walker", "Store", {0, 0, 3}, YawTurn(90), {1, 0.5f, 1});
    add("Body", "Walker", {0, 1, 0}, Pitch(10), glm::vec3(1));
    add("Crate", "Body", {0, 0.5f, 0.4f}, YawTurn(5), glm::vec3(0.8f));
    add("Arm", "Walker", {0.3f, 1, 0}, Pitch(-78), glm::vec3(1));
    add("Shelf", "Store", {-4, 0, 0}, YawTurn(-45), {1, 3, 1});
    add("Other", "", {5, 0, 5}, YawTurn(180), glm::vec3(1));
  }

  // Reads every world value, as the physics step and the renderers do each frame.
  void ReadAll() {
    for (const auto& name : kHierarchyNames) {
      const Transform& t = T(name);
      (void)t.localToWorldMatrix();
      (void)t.rotation();
      (void)t.lossyScale();
      (void)t.Version();
    }
  }

  std::map<std::string, uint64_t> Versions() {
    std::map<std::string, uint64_t> out;
    for (const auto& name : kHierarchyNames) out[name] = T(name).Version();
    return out;
  }

  void ExpectAncestryFollowsTheChain() {
    for (const auto& name : kHierarchyNames)
      for (const auto& above : kHierarchyNames) {
        bool onChain = false;
        // The walk starts at the transform itself, so IsChildOf is expected to be true for a
        // transform and itself. Crate under Store holds by way of Body and Walker; Store under
        // Crate does not.
        for (const Transform* t = &T(name); t; t = t->parent()) onChain = onChain || t == &T(above);
        EXPECT_EQ(T(name).IsChildOf(T(above)), onChain) << name << " under " << above;
      }
  }

  void ExpectWorldValuesFollowTheChain() {
    for (const auto& name : kHierarchyNames) {
      const Transform& t = T(name);
      // Exact equality is possible because ChainMatrix does the same products in the same order;
      // working the matrix out in another order could fail here through rounding alone.
      EXPECT_EQ(t.localToWorldMatrix(), ChainMatrix(t)) << name;
      // GLM stores matrices by column, and the fourth column holds the translation.
      EXPECT_EQ(t.position(), glm::vec3(ChainMatrix(t)[3])) << name;
      EXPECT_EQ(t.rotation(), ChainRotation(t)) << name;
      EXPECT_EQ(t.lossyScale(), ChainScale(t)) << name;
    }
  }

 private:
  // Plain pointers to transforms of objects created in the scene; the objects have to live as long
  // as the test uses these.
  std::map<std::string, Transform*> transforms_;
};

TEST_P(TransformHierarchyFixture, WorldValuesFollowTheChainAndVersionsChangeForWhatMayHaveMoved) {
  BuildStore();
  Step();
  // Everything is read once before the edit, so that any cached value is filled and would be stale
  // afterwards if the edit failed to reach it.
  ReadAll();
  const auto before = Versions();
  // Taken after Versions has run, so that anything its reads bring about is already part of the
  // starting point.
  const uint64_t latestBefore = Transform::LatestVersion();

  // The edit is the only thing between the two sets of versions; no frame is stepped, so whatever
  // differs comes from it.
  GetParam().edit(*this);

  const auto after = Versions();
  for (const auto& name : kHierarchyNames) {
    if (GetParam().moved.count(name)) {
      EXPECT_NE(after.at(name), before.at(name)) << name << " may have moved but kept its version";
    } else {
      EXPECT_EQ(after.at(name), before.at(name)) << name << " did not move but its version changed";
    }
  }
  // The shared number must move exactly when some transform did. Code that compares only this one
  // could otherwise miss a move or redo work for nothing.
  EXPECT_EQ(Transform::LatestVersion() != latestBefore, !GetParam().moved.empty());
  EXPECT_EQ(Versions(), after) << "a second read without a change gave other versions";
  ExpectWorldValuesFollowTheChain();
  ExpectAncestryFollowsTheChain();
  // The versions were compared before any world value was read; this pass makes sure that bringing
  // the values up to date does not itself count as a move.
  ReadAll();
  EXPECT_EQ(Versions(), after) << "reading world values changed a version";
}

// A parent's edit counts for everything below it, even where the final world value could come out
// the same, as when Walker is moved to Shelf in place.
const std::set<std::string> kWalkerAndBelow = {"Walker", "Body", "Crate", "Arm"};
const std::set<std::string> kStoreAndBelow = {"Store", "Walker", "Body", "Crate", "Arm", "Shelf"};

INSTANTIATE_TEST_SUITE_P(
    Edits, TransformHierarchyFixture,
    ::testing::Values(
        TransformHierarchyEdit{"NothingChanges", [](auto&) {}, {}},
        TransformHierarchyEdit{"ParentMoves",
                               [](auto& f) {
                                 f.T("Walker").SetLocalPosition({1, 0, 4});
                               },
                               kWalkerAndBelow},
        TransformHierarchyEdit{"TopTurns", [](auto& f) { f.T("Store").SetLocalRotation(YawTurn(31)); }, kStoreAndBelow},
        TransformHierarchyEdit{"TopScales",
                               [](auto& f) {
                                 f.T("Store").SetLocalScale({2, 1, 2});
                               },
                               kStoreAndBelow},
        TransformHierarchyEdit{"SameValueSetAgainCountsAsAMove",
                               [](auto& f) { f.T("Walker").SetLocalPosition(f.T("Walker").localPosition()); },
                               kWalkerAndBelow},
        TransformHierarchyEdit{"LeafMovesInWorldSpace",
                               [](auto& f) {
                                 f.T("Crate").SetPosition({2, 2, 2});
                               },
                               {"Crate"}},
        TransformHierarchyEdit{"ChildThenParent",
                               [](auto& f) {
                                 f.T("Body").SetLocalRotation(Pitch(14));
                                 f.T("Walker").SetLocalPosition({0, 0, 3.5f});
                               },
                               kWalkerAndBelow},
        TransformHierarchyEdit{"ParentThenChild",
                               [](auto& f) {
                                 f.T("Walker").SetLocalPosition({0, 0, 3.5f});
                                 f.T("Body").SetLocalRotation(Pitch(14));
                               },
                               kWalkerAndBelow},
        TransformHierarchyEdit{"ParentMovesAfterALeafWasReadInBetween",
                               [](auto& f) {
                                 f.T("Walker").SetLocalPosition({0, 0, 3.5f});
                                 (void)f.T("Crate").position();  // Arm is left unread
                                 (void)f.T("Crate").Version();
                                 f.T("Store").SetLocalPosition({1, 0, 2.5f});
                               },
                               kStoreAndBelow},
        TransformHierarchyEdit{"OnlyAVersionWasReadInBetween",
                               [](auto& f) {
                                 f.T("Body").SetLocalPosition({0, 1.1f, 0});
                                 (void)f.T("Crate").Version();
                                 f.T("Walker").SetLocalRotation(YawTurn(80));
                               },
                               kWalkerAndBelow},
        TransformHierarchyEdit{"MovesAndTurnsAtOnce",
                               [](auto& f) {
                                 f.T("Body").SetPositionAndRotation({3, 1, 3}, YawTurn(12));
                               },
                               {"Body", "Crate"}},
        TransformHierarchyEdit{"ReparentedKeepingItsWorldPose",
                               [](auto& f) { f.T("Walker").SetParent(&f.T("Shelf"), true); }, kWalkerAndBelow},
        TransformHierarchyEdit{"ReparentedKeepingItsLocalPose",
                               [](auto& f) { f.T("Body").SetParent(&f.T("Other"), false); },
                               {"Body", "Crate"}},
        TransformHierarchyEdit{"MadeATopObject", [](auto& f) { f.T("Crate").SetParent(nullptr, false); }, {"Crate"}},
        TransformHierarchyEdit{"SwitchedOffAndOn",
                               [](auto& f) {
                                 f.T("Walker").gameObject().SetActive(false);
                                 f.T("Walker").gameObject().SetActive(true);
                               },
                               {}},
        TransformHierarchyEdit{"TopMovesWhileAChildIsSwitchedOff",
                               [](auto& f) {
                                 f.T("Walker").gameObject().SetActive(false);
                                 f.T("Store").SetLocalPosition({0, 0, 0});
                                 f.T("Walker").gameObject().SetActive(true);
                               },
                               kStoreAndBelow}),
    [](const ::testing::TestParamInfo<TransformHierarchyEdit>& info) { return info.param.name; });

using TransformReparenting = testing::EngineTest;

TEST_F(TransformReparenting, KeepsTheWorldPoseAndFollowsTheNewParent) {
  Transform& shelf = scene().CreateObject("Shelf").transform();
  shelf.SetLocalPosition({4, 0, 0});
  shelf.SetLocalRotation(YawTurn(90));
  Transform& crate = scene().CreateObject("Crate").transform();
  crate.SetLocalPosition({1, 2, 3});
  crate.SetParent(&shelf, true);
  EXPECT_NEAR(glm::distance(crate.position(), glm::vec3(1, 2, 3)), 0, 1e-5f);
  const uint64_t placed = crate.Version();
  shelf.SetLocalPosition({5, 0, 0});
  EXPECT_NE(crate.Version(), placed);
  EXPECT_NEAR(glm::distance(crate.position(), glm::vec3(2, 2, 3)), 0, 1e-5f);
}

}  // namespace
}  // namespace grocer
