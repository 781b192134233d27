// Events: listeners in order, safe to change while raised, and silent once their owner is gone.
#include "platform/event.h"

#include <gtest/gtest.h>

#include "platform/scene_event.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Each test raises an event and judges it by what the listeners leave behind: a list of labels, a
// running sum or a flag. Lambdas serve where order matters; the component listener is there
// because its object can be destroyed while the event still holds it.
class Listener : public Component {
 public:
  int heard = 0;
  void Hear(int n) { heard += n; }
};

using Events = testing::EngineTest;

TEST_F(Events, ListenersChangedDuringARaiseTakeEffectSafely) {
  Event<int> sale;
  std::vector<std::string> order;
  // Captured by reference, so the first listener reads the id assigned below, after it was itself
  // added.
  ListenerId second = 0;
  sale.Add([&](int) {
    order.push_back("first");
    sale.Remove(second);                                   // removed mid-raise: not called
    sale.Add([&](int) { order.push_back("late"); });      // added mid-raise: next raise
  });
  second = sale.Add([&](int) { order.push_back("second"); });
  sale.Invoke(1);
  EXPECT_EQ(order, (std::vector<std::string>{"first"}));
  order.clear();
  sale.Invoke(1);
  // This raise adds another late listener, which waits its turn as well, so the label appears
  // once.
  EXPECT_EQ(order, (std::vector<std::string>{"first", "late"}));
}

TEST_F(Events, MemberListenersRemoveThemselvesAndDieWithTheirOwner) {
  Event<int> sale;
  GameObject& a = scene().CreateObject("A");
  Listener& keep = a.AddComponent<Listener>();
  Listener& gone = scene().CreateObject("B").AddComponent<Listener>();
  sale.Add(&keep, &Listener::Hear);
  sale.Add(&gone, &Listener::Hear);
  scene().Destroy(gone.gameObject());
  Step();
  sale.Invoke(2);  // must not touch the freed listener
  EXPECT_EQ(keep.heard, 2);
  sale.Remove(&keep, &Listener::Hear);
  sale.Invoke(2);
  EXPECT_EQ(keep.heard, 2);
}

TEST_F(Events, SceneCallsRunBeforeListenersAddedByCode) {
  Load(R"({"objects":[{"name":"Door"}]})");
  SceneEvent onBuy;
  onBuy.calls.push_back({Ref<GameObject>(Obj("Door")), nullptr, "SetActive", false});
  // Starts true, so a listener that is never called fails the check too.
  bool activeWhenCodeHeard = true;
  onBuy.AddListener([&] { activeWhenCodeHeard = Obj("Door").activeSelf(); });
  onBuy.Invoke();
  EXPECT_FALSE(activeWhenCodeHeard);
}

}  // namespace
}  // namespace grocer
