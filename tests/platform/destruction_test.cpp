// Destruction from inside the lifecycle's own callbacks: what an OnDestroy starts, adds or moves
// must not outlive the destroyed object or touch it once it is freed.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/component_type.h"
#include "platform/routine.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Small components act from inside their own OnDestroy, Update or routine; the tests destroy their
// objects or replace the scene, step the engine and look at what is left. Findings that must
// outlast a freed component are kept in globals, which a test clears before relying on them.
// Scenes name these components as text, so each type is registered at global scope, outside the
// unnamed namespaces. Checks come after a Step, which gives the engine its turn to finish a
// destruction.
int lingerTicks = 0;

// Starts a farewell routine as it goes (a crate that would fade out).
class Farewell : public Component {
 public:
  int ticks = 0;
  // The routine uses this component's members, so running it after the component is freed would
  // touch dead memory.
  void OnDestroy() override { StartRoutine(Linger()); }
  Routine Linger() {
    // Never ends by itself, so an empty scheduler means that the routine was ended along with its
    // owner.
    for (;;) {
      co_await Wait::NextFrame();
      ++ticks;
      // Counted outside the component as well, because ticks cannot be read once the component is
      // freed.
      ++lingerTicks;
    }
  }
};

// Hands its children to "Floor" as it goes (a shelf dropping its goods).
class HandOver : public Component {
 public:
  // SetParent takes the front child out of the list being read, so the loop asks for the front
  // anew until none is left; an iterator would not survive the change. Without a Floor nothing is
  // moved.
  void OnDestroy() override {
    GameObject* floor = gameObject().scene().Find("Floor");
    while (floor && !transform().children().empty()) transform().children().front()->SetParent(&floor->transform());
  }
};

// Notes the order in which the update passes reach it.
std::vector<std::string> updateLog;
class UpdateLogger : public Component {
 public:
  void Update() override { updateLog.push_back(gameObject().name); }
  // The suffix tells the two passes apart in the one shared log.
  void LateUpdate() override { updateLog.push_back(gameObject().name + " late"); }
};

class Ticker : public Component {
 public:
  int updates = 0;
  int destroys = 0;
  void Update() override { ++updates; }
  void OnDestroy() override { ++destroys; }
};

}  // namespace
}  // namespace grocer

using namespace grocer;

// The bodies are empty because these types take no fields from a scene.
GROCER_COMPONENT(Farewell, t) {}
GROCER_COMPONENT(HandOver, t) {}
GROCER_COMPONENT(Ticker, t) {}
GROCER_COMPONENT(UpdateLogger, t) {}

namespace grocer {
namespace {

using Destruction = testing::EngineTest;

TEST_F(Destruction, RoutineStartedInOnDestroyEndsWithItsComponent) {
  lingerTicks = 0;
  Load(R"({"objects":[{"name":"Crate","components":[{"type":"Farewell"}]}]})");
  Step();
  scene().Destroy(Obj("Crate"));
  // One step completes the destruction; the others would give a surviving routine its chance to
  // tick.
  Step(3);
  EXPECT_EQ(lingerTicks, 0) << "the routine ran on a freed component";
  EXPECT_EQ(RoutineScheduler::Instance().Count(), 0u);
}

TEST_F(Destruction, ChildMovedAwayInOnDestroyIsFreedToo) {
  Load(R"({"objects":[{"name":"Floor"},
                      {"name":"Shelf","components":[{"type":"HandOver"}],
                       "children":[{"name":"Apple","components":[{"type":"Ticker"}]}]}]})");
  Step();
  // Both Refs are taken while the objects live. They can be asked afterwards whether their target
  // is still there, which a plain pointer cannot.
  Ref<GameObject> apple(Obj("Shelf/Apple"));
  Ref<Ticker> ticker(apple->GetComponent<Ticker>());
  scene().Destroy(Obj("Shelf"));
  Step();
  EXPECT_FALSE(apple) << "a child of a destroyed object outlived it";
  // The apple was handed to Floor during the destruction, so Floor too must have let go of it.
  EXPECT_TRUE(Obj("Floor").transform().children().empty());
  // Reached only if the component is still there; even then it must get no updates after its
  // OnDestroy.
  if (ticker) {
    int updates = ticker->updates;
    Step(2);
    EXPECT_EQ(ticker->updates, updates) << "updated after its OnDestroy";
  }
}

// Whatever goes (an old object, one with parts, the newest), the rest keep their order: in the
// scene's object list and in the update passes.
class DestructionOrder : public testing::EngineTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DestructionOrder, TheRestKeepTheirOrderInTheSceneAndTheUpdatePasses) {
  Load(R"({"objects":[
    {"name":"Oldest","components":[{"type":"UpdateLogger"}]},
    {"name":"Parted","components":[{"type":"UpdateLogger"}],"children":[
      {"name":"Wheel","components":[{"type":"UpdateLogger"},{"type":"Ticker"}]},
      {"name":"Lid","children":[{"name":"Knob","components":[{"type":"UpdateLogger"}]}]}]},
    {"name":"Middle","components":[{"type":"UpdateLogger"},{"type":"Ticker"}]},
    {"name":"Newest","components":[{"type":"UpdateLogger"}]}]})");
  Step();
  const std::string doomed = GetParam();
  auto names = [&] {
    std::vector<std::string> out;
    for (GameObject* o : scene().AllObjects()) out.push_back(o->name);
    return out;
  };
  // The expected order is the engine's own order from before the destruction with the doomed names
  // taken out, so the test fixes no particular order itself.
  std::vector<std::string> objectsBefore = names();
  std::vector<std::string> gone = {doomed};
  // Destroying a parent takes its whole subtree, here four objects over three levels.
  if (doomed == "Parted") gone = {"Parted", "Wheel", "Lid", "Knob"};
  std::erase_if(objectsBefore,
                [&](const std::string& n) { return std::find(gone.begin(), gone.end(), n) != gone.end(); });
  updateLog.clear();
  Step();
  std::vector<std::string> updatesBefore = updateLog;
  std::erase_if(updatesBefore, [&](const std::string& n) {
    // Each logger appears twice, by name and with the late suffix, and both entries must go. Lid
    // has no logger, so its name simply matches nothing.
    return std::find_if(gone.begin(), gone.end(), [&](const std::string& g) { return n == g || n == g + " late"; }) !=
           gone.end();
  });

  scene().Destroy(Obj(doomed));
  Step();
  EXPECT_EQ(names(), objectsBefore);
  // The step that carries out the destruction also writes to the log, so a clean frame is recorded
  // after it.
  updateLog.clear();
  Step();
  EXPECT_EQ(updateLog, updatesBefore);
  // Destroying more after it still finds each object where it is.
  scene().Destroy(Obj("Middle"));
  Step();
  std::erase(objectsBefore, "Middle");
  EXPECT_EQ(names(), objectsBefore);
  std::vector<std::string> tickers;
  for (Ticker* t : scene().FindObjectsOfType<Ticker>()) tickers.push_back(t->gameObject().name);
  // Tickers sit on Wheel and Middle. Middle is gone in every case by now, and Wheel goes with
  // Parted.
  EXPECT_EQ(tickers, doomed == "Parted" ? std::vector<std::string>{} : std::vector<std::string>{"Wheel"});
}

INSTANTIATE_TEST_SUITE_P(Cases, DestructionOrder, ::testing::Values("Oldest", "Parted", "Newest"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace grocer

namespace grocer {
namespace {

// Replaces the scene that holds it while its own code is still running. In both ways the load is
// the last statement, so no member is touched after the component may be gone.
class SceneSwitcher : public Component {
 public:
  std::string next;
  // False for the fillers, which then go through the update pass without switching anything.
  bool inUpdate = false;
  void Update() override {
    if (inUpdate) Engine::Instance().LoadSceneNow(next);
  }
  Routine SwitchLater() {
    co_await Wait::NextFrame();
    Engine::Instance().LoadSceneNow(next);
  }
};

using Rebuilding = testing::EngineTest;

TEST_F(Rebuilding, AFailedCopyUnderALiveParentLeavesNothingBehind) {
  Load(R"({"objects":[{"name":"Shelf"}]})");
  Step();
  const size_t before = scene().AllObjects().size();
  // The number 5 cannot fill the string field next. The mistake sits on the third level, so a
  // loader that builds from the top down has Crate and Lid to undo when it meets it.
  Template broken{"Crate", "test.json",
                  nlohmann::json::parse(R"({"name":"Crate","children":[{"name":"Lid","children":[{"name":"Hinge",
                    "components":[{"type":"SceneSwitcher","next":5}]}]}]})")};
  EXPECT_THROW(SceneLoader::Instantiate(scene(), broken, &Obj("Shelf").transform()), SceneError);
  EXPECT_EQ(Obj("Shelf").transform().childCount(), 0);
  // The parent's children and the scene's list are checked apart, since a part could be dropped
  // from one and stay in the other.
  EXPECT_EQ(scene().AllObjects().size(), before);
  // Two more frames would run into anything half removed.
  Step(2);
}

TEST_F(Rebuilding, ASceneLoadedFromAnUpdateOrARoutineIsSafe) {
  const std::string next = ::testing::TempDir() + "/next_store.json";
  std::ofstream(next) << R"({"objects":[{"name":"NextStore"}]})";
  for (bool fromUpdate : {true, false}) {
    Engine::Instance().Reset();
    GameObject& holder = scene().CreateObject("Switcher");
    // The fillers come after the holder as objects, but their components are added before its
    // switcher, so there are other components around the one that switches.
    for (int i = 0; i < 3; ++i) scene().CreateObject("Filler" + std::to_string(i)).AddComponent<SceneSwitcher>();
    SceneSwitcher& s = holder.AddComponent<SceneSwitcher>();
    s.next = next;
    s.inUpdate = fromUpdate;
    if (!fromUpdate) s.StartRoutine(s.SwitchLater());
    Step(3);
    EXPECT_NE(scene().Find("NextStore"), nullptr) << (fromUpdate ? "from an update" : "from a routine");
    // The new store alone would also be found if the scenes had been merged; the old object's
    // absence shows a real replacement.
    EXPECT_EQ(scene().Find("Switcher"), nullptr);
  }
}

}  // namespace
}  // namespace grocer

using grocer::SceneSwitcher;
// Makes next settable from a scene file, which the broken template above relies on; inUpdate is
// not registered and can be set only from code.
GROCER_COMPONENT(SceneSwitcher, t) { t.Field("next", &SceneSwitcher::next); }
