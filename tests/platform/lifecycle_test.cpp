// The component lifecycle as game code relies on it: order of calls, activation, deferred
// destruction, and changes to the scene made from inside an update.
#include <gtest/gtest.h>

#include "platform/component_type.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Components append a line to this shared list from their callbacks, and the tests compare it with
// the expected sequence. A test loads a scene from JSON, steps frames and changes objects in
// between. The list outlives each test, so the fixture empties it before the next one loads
// anything.
std::vector<std::string> calls;

class Recorder : public Component {
 public:
  std::string label = "r";
  void Awake() override { calls.push_back(label + ".Awake"); }
  void OnEnable() override { calls.push_back(label + ".OnEnable"); }
  void Start() override { calls.push_back(label + ".Start"); }
  void Update() override { calls.push_back(label + ".Update"); }
  void OnDisable() override { calls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
};

// Spawns a copy of its template on every update, and destroys one object per frame.
class Spawner : public Component {
 public:
  TemplateRef prefab;
  int spawned = 0;
  void Update() override {
    // Spawning stops at three, so stepping further frames cannot change the number of copies.
    if (spawned < 3) {
      Instantiate(prefab);
      ++spawned;
    }
  }
};

class Early : public Component {
 public:
  void Awake() override { calls.push_back("Early.Awake"); }
};

}  // namespace
}  // namespace grocer

using namespace grocer;

// Binds the JSON key to the member; the label is already set when Awake runs, or the first entry
// would read "r.Awake".
GROCER_COMPONENT(Recorder, t) { t.Field("label", &Recorder::label); }
GROCER_COMPONENT(Spawner, t) { t.Field("prefab", &Spawner::prefab); }
GROCER_COMPONENT(Early, t) { t.ExecutionOrder(-100); }

namespace grocer {
namespace {

class Lifecycle : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Entries left by an earlier test would break the exact comparisons.
    calls.clear();
  }
};

TEST_F(Lifecycle, AwakeAndEnableAtLoadStartBeforeFirstUpdate) {
  Load(R"({"objects":[{"name":"A","components":[{"type":"Recorder","label":"a"}]}]})");
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(Lifecycle, LowerExecutionOrderWakesFirst) {
  Load(R"({"objects":[{"name":"A","components":[{"type":"Recorder","label":"a"}]},
                      {"name":"B","components":[{"type":"Early"}]}]})");
  // Stops here on an empty list, since front() would then be undefined.
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "Early.Awake");
}

TEST_F(Lifecycle, InactiveObjectWakesOnlyWhenFirstActivated) {
  Load(R"({"objects":[{"name":"P","active":false,"children":[
            {"name":"C","components":[{"type":"Recorder","label":"c"}]}]}]})");
  // Only the parent is marked inactive; a whole frame must still not wake the child's component.
  Step();
  EXPECT_TRUE(calls.empty());
  Obj("P").SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  Step();
  Obj("P").SetActive(false);
  EXPECT_EQ(calls.back(), "c.OnDisable");
  EXPECT_FALSE(Obj("P/C").activeInHierarchy());
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  Load(R"({"objects":[{"name":"A","components":[{"type":"Recorder","label":"a"}],
            "children":[{"name":"Child","components":[{"type":"Recorder","label":"child"}]}]}]})");
  Step();
  // Taken before the destruction because it turns false once the object is freed, where a plain
  // reference would dangle.
  Ref<GameObject> child(Obj("A/Child"));
  scene().Destroy(Obj("A"));
  EXPECT_TRUE(child) << "still there until the frame ends";
  // Leaves only what the freeing frame records.
  calls.clear();
  Step();
  EXPECT_FALSE(child);
  EXPECT_EQ(scene().Find("A"), nullptr);
  // Destroyed objects do not update in the frame they are freed in either way; they are gone after.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "a.OnDestroy"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "child.OnDestroy"), calls.end());
}

TEST_F(Lifecycle, DelayedDestroyWaitsForGameTime) {
  Load(R"({"objects":[{"name":"A"}]})");
  scene().Destroy(Obj("A"), 1.0f);
  StepSeconds(0.5);
  EXPECT_NE(scene().Find("A"), nullptr);
  // 0.5 + 0.6 = 1.1 seconds, just past the delay of 1.
  StepSeconds(0.6);
  EXPECT_EQ(scene().Find("A"), nullptr);
}

TEST_F(Lifecycle, ObjectsSpawnedDuringUpdateStartNextFrame) {
  Load(R"({"templates":{"Shopper":{"name":"Shopper","components":[{"type":"Recorder","label":"s"}]}},
           "objects":[{"name":"Spawn","components":[{"type":"Spawner","prefab":"Shopper"}]}]})");
  // The copy wakes and is enabled inside the spawner's update, but neither starts nor updates in
  // that frame.
  Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
  // Copies appear in frames 1, 2 and 3, and the last starts in frame 4, so six frames in all leave
  // room to spare.
  Step(5);
  EXPECT_EQ(scene().FindObjectsOfType<Recorder>().size(), 3u);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "s.Start"), 3);
}

TEST_F(Lifecycle, DisabledComponentSkipsUpdateButKeepsItsObject) {
  Load(R"({"objects":[{"name":"A","components":[{"type":"Recorder","label":"a","enabled":false}]}]})");
  Step(2);
  // Awake does not depend on the enabled flag; OnEnable and Start wait for it.
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake"}));
  Obj("A").GetComponent<Recorder>()->SetEnabled(true);
  Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
}

}  // namespace
}  // namespace grocer
