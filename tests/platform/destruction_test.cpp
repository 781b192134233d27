// Destruction from inside the lifecycle's own callbacks: what an OnDestroy starts, adds or moves
// must not outlive the destroyed object or touch it once it is freed.
#include <gtest/gtest.h>

#include "platform/component_type.h"
#include "platform/routine.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

int lingerTicks = 0;

// Starts a farewell routine as it goes (a crate that would fade out).
class Farewell : public Component {
 public:
  int ticks = 0;
  void OnDestroy() override { StartRoutine(Linger()); }
  Routine Linger() {
    for (;;) {
      co_await Wait::NextFrame();
      ++ticks;
      ++lingerTicks;
    }
  }
};

// Hands its children to "Floor" as it goes (a shelf dropping its goods).
class HandOver : public Component {
 public:
  void OnDestroy() override {
    GameObject* floor = gameObject().scene().Find("Floor");
    while (floor && !transform().children().empty()) transform().children().front()->SetParent(&floor->transform());
  }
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

GROCER_COMPONENT(Farewell, t) {}
GROCER_COMPONENT(HandOver, t) {}
GROCER_COMPONENT(Ticker, t) {}

namespace grocer {
namespace {

using Destruction = testing::EngineTest;

TEST_F(Destruction, RoutineStartedInOnDestroyEndsWithItsComponent) {
  lingerTicks = 0;
  Load(R"({"objects":[{"name":"Crate","components":[{"type":"Farewell"}]}]})");
  Step();
  scene().Destroy(Obj("Crate"));
  Step(3);
  EXPECT_EQ(lingerTicks, 0) << "the routine ran on a freed component";
  EXPECT_EQ(RoutineScheduler::Instance().Count(), 0u);
}

TEST_F(Destruction, ChildMovedAwayInOnDestroyIsFreedToo) {
  Load(R"({"objects":[{"name":"Floor"},
                      {"name":"Shelf","components":[{"type":"HandOver"}],
                       "children":[{"name":"Apple","components":[{"type":"Ticker"}]}]}]})");
  Step();
  Ref<GameObject> apple(Obj("Shelf/Apple"));
  Ref<Ticker> ticker(apple->GetComponent<Ticker>());
  scene().Destroy(Obj("Shelf"));
  Step();
  EXPECT_FALSE(apple) << "a child of a destroyed object outlived it";
  EXPECT_TRUE(Obj("Floor").transform().children().empty());
  if (ticker) {
    int updates = ticker->updates;
    Step(2);
    EXPECT_EQ(ticker->updates, updates) << "updated after its OnDestroy";
  }
}

}  // namespace
}  // namespace grocer
