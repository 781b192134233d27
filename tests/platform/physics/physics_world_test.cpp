// Trigger contacts as the game sees them: a zone hears a walker enter once, stay every frame
// and leave once, however the walker goes (walks out, is switched off, deactivated, destroyed),
// and callbacks may change the scene while contacts are being reported.
#include <gtest/gtest.h>

#include <random>

#include "platform/component_type.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "support/case_names.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Writes "Enter Walker", "Stay Walker", "Exit Walker" for each callback its object hears.
class TriggerLog : public Component {
 public:
  std::vector<std::string> events;
  bool destroyOtherOnEnter = false;
  bool deactivateOtherOnEnter = false;
  void OnTriggerEnter(Collider& other) override {
    events.push_back("Enter " + other.name());
    if (destroyOtherOnEnter) other.gameObject().scene().Destroy(other.gameObject());
    if (deactivateOtherOnEnter) other.gameObject().SetActive(false);
  }
  void OnTriggerStay(Collider& other) override { events.push_back("Stay " + other.name()); }
  void OnTriggerExit(Collider& other) override { events.push_back("Exit " + other.name()); }
  int Count(const std::string& event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }
};

// Hears the stays of the player alone, as a mini-game spot does; enters and exits of all.
class PlayerStayLog : public TriggerLog {
 public:
  static constexpr const char* kStaysOnlyFromTag = "Player";
};

// Hears only contacts beginning and ending, as a till or a quest zone does.
class EnterExitLog : public Component {
 public:
  std::vector<std::string> events;
  void OnTriggerEnter(Collider& other) override { events.push_back("Enter " + other.name()); }
  void OnTriggerExit(Collider& other) override { events.push_back("Exit " + other.name()); }
};

}  // namespace
}  // namespace grocer

using namespace grocer;

GROCER_COMPONENT(TriggerLog, t) {
  t.Field("destroyOtherOnEnter", &grocer::TriggerLog::destroyOtherOnEnter);
  t.Field("deactivateOtherOnEnter", &grocer::TriggerLog::deactivateOtherOnEnter);
}

namespace grocer {
namespace {

// A trigger zone 2 x 2 x 2 at the origin and a walker (a solid sphere) 5 units away.
constexpr const char* kZoneScene = R"({"objects":[
  {"name":"Zone","components":[{"type":"BoxCollider","isTrigger":true,"size":[2,2,2]},{"type":"TriggerLog"}]},
  {"name":"Walker","position":[5,0,0],"components":[{"type":"SphereCollider","radius":0.5},{"type":"TriggerLog"}]}
]})";

class Triggers : public testing::EngineTest {
 protected:
  TriggerLog& Log(const std::string& path) { return *Obj(path).GetComponent<TriggerLog>(); }
  void Place(const std::string& path, glm::vec3 p) { Obj(path).transform().SetPosition(p); }
};

TEST_F(Triggers, EnterOnceStayEachLaterFrameExitOnce) {
  Load(kZoneScene);
  Step(2);
  EXPECT_TRUE(Log("Zone").events.empty());
  Place("Walker", {0.5f, 0, 0});
  Step();
  EXPECT_EQ(Log("Zone").events, (std::vector<std::string>{"Enter Walker"}));
  EXPECT_EQ(Log("Walker").events, (std::vector<std::string>{"Enter Zone"}));
  Step(3);
  EXPECT_EQ(Log("Zone").Count("Stay Walker"), 3);
  EXPECT_EQ(Log("Walker").Count("Stay Zone"), 3);
  Place("Walker", {5, 0, 0});
  Step(3);
  EXPECT_EQ(Log("Zone").events.back(), "Exit Walker");
  EXPECT_EQ(Log("Zone").Count("Exit Walker"), 1);
  EXPECT_EQ(Log("Walker").Count("Exit Zone"), 1);
  EXPECT_EQ(Log("Zone").Count("Enter Walker"), 1);
}

TEST_F(Triggers, WalkerThatStopsTakingPartLeavesOnceAndComesBackWithAnEnter) {
  struct Case {
    const char* name;
    std::function<void(GameObject&, bool on)> set;
  };
  const Case cases[] = {
      {"deactivated", [](GameObject& o, bool on) { o.SetActive(on); }},
      {"collider disabled", [](GameObject& o, bool on) { o.GetComponent<Collider>()->SetEnabled(on); }},
      {"parent deactivated", [](GameObject& o, bool on) { o.transform().parent()->gameObject().SetActive(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Instance().Reset();
    Load(R"({"objects":[
      {"name":"Zone","components":[{"type":"BoxCollider","isTrigger":true,"size":[2,2,2]},{"type":"TriggerLog"}]},
      {"name":"Holder","children":[{"name":"Walker","components":[{"type":"SphereCollider","radius":0.5},
                                                                  {"type":"TriggerLog"}]}]}]})");
    GameObject& walker = Obj("Holder/Walker");
    Step(2);
    c.set(walker, false);
    Step(3);
    EXPECT_EQ(Log("Zone").events, (std::vector<std::string>{"Enter Walker", "Stay Walker", "Exit Walker"}));
    EXPECT_EQ(Log("Holder/Walker").events, (std::vector<std::string>{"Enter Zone", "Stay Zone", "Exit Zone"}));
    c.set(walker, true);
    Step();
    EXPECT_EQ(Log("Zone").events.back(), "Enter Walker");
    EXPECT_EQ(Log("Zone").Count("Exit Walker"), 1);
  }
}

TEST_F(Triggers, DestroyedWalkerLeavesOnceInTheSameFrame) {
  Load(R"({"objects":[
    {"name":"Zone","components":[{"type":"BoxCollider","isTrigger":true,"size":[2,2,2]},{"type":"TriggerLog"}]},
    {"name":"Walker","components":[{"type":"SphereCollider","radius":0.5},{"type":"TriggerLog"}]}]})");
  Step(2);
  TriggerLog& walker = Log("Walker");
  scene().Destroy(Obj("Walker"));
  Step();  // the walker still exists during this frame's physics step and hears its exit too
  EXPECT_EQ(Log("Zone").events, (std::vector<std::string>{"Enter Walker", "Stay Walker", "Exit Walker"}));
  EXPECT_EQ(scene().Find("Walker"), nullptr);
  (void)walker;
  Step(3);
  EXPECT_EQ(Log("Zone").events.size(), 3u);
  EXPECT_EQ(PhysicsWorld::Instance().contactCount(), 0u);
}

// The zone starts with no listener; listeners join and leave while the walker stands in it.
// Each one hears the contact from the step after it joined until it is destroyed.
TEST_F(Triggers, ListenersThatJoinAndLeaveDuringAContact) {
  Load(R"({"objects":[
    {"name":"Zone","components":[{"type":"BoxCollider","isTrigger":true,"size":[2,2,2]}]},
    {"name":"Walker","components":[{"type":"SphereCollider","radius":0.5}]}]})");
  Step(2);
  TriggerLog& first = Obj("Zone").AddComponent<TriggerLog>();
  Step(2);
  EXPECT_EQ(first.Count("Stay Walker"), 2);
  TriggerLog& second = Obj("Zone").AddComponent<TriggerLog>();
  Step();
  EXPECT_EQ(first.Count("Stay Walker"), 3);
  EXPECT_EQ(second.Count("Stay Walker"), 1);
  scene().Destroy(first);
  Step(3);
  EXPECT_EQ(second.Count("Stay Walker"), 4);
  Obj("Walker").transform().SetPosition({5, 0, 0});
  Step();
  EXPECT_EQ(second.events.back(), "Exit Walker");
}

// Two stray zones lying on each other, no component on either listening: their contact is not
// even looked for. A listener that joins hears the contact from the next step: a stay where the
// two lay unheard already, an enter where one of them just arrived.
TEST_F(Triggers, PairsNobodyHearsAreNotListedAndAJoiningListenerHearsAtOnce) {
  for (bool arrives : {false, true}) {
    SCOPED_TRACE(arrives ? "other zone arrives as the listener joins" : "zones lay still");
    Engine::Instance().Reset();
    Load(R"({"objects":[
      {"name":"Basket1","components":[{"type":"BoxCollider","isTrigger":true}]},
      {"name":"Basket2","position":[0.5,0,0],"components":[{"type":"BoxCollider","isTrigger":true}]},
      {"name":"Basket3","position":[9,0,0],"components":[{"type":"BoxCollider","isTrigger":true}]}]})");
    Step(3);
    EXPECT_EQ(PhysicsWorld::Instance().contactCount(), 0u);
    TriggerLog& joined = Obj("Basket1").AddComponent<TriggerLog>();
    if (arrives) Place("Basket3", {-0.5f, 0, 0});
    Step();
    std::vector<std::string> heard{"Stay Basket2"};
    if (arrives) heard.insert(heard.begin(), "Enter Basket3");
    EXPECT_EQ(joined.events, heard);
    Step();
    EXPECT_EQ(joined.Count("Stay Basket2"), 2);
  }
}

// A rider at rest two levels below a cart: the step sees it again whenever a transform above it
// moves, also when its shape was read in between (as a query does) and when it is the middle
// level that moves.
TEST_F(Triggers, ColliderAtRestIsSeenAgainWhenAParentMoves) {
  Load(R"({"objects":[
    {"name":"Zone","components":[{"type":"BoxCollider","isTrigger":true,"size":[2,2,2]},{"type":"TriggerLog"}]},
    {"name":"Cart","position":[5,0,0],"children":[{"name":"Seat","children":[
      {"name":"Rider","components":[{"type":"SphereCollider","radius":0.5}]}]}]}]})");
  Step(3);
  TriggerLog& zone = Log("Zone");
  EXPECT_TRUE(zone.events.empty());
  Place("Cart", {0.5f, 0, 0});
  Step(3);
  EXPECT_EQ(zone.events, (std::vector<std::string>{"Enter Rider", "Stay Rider", "Stay Rider"}));
  Place("Cart", {5, 0, 0});
  (void)Obj("Cart/Seat/Rider").GetComponent<Collider>()->bounds();
  Step();
  EXPECT_EQ(zone.events.back(), "Exit Rider");
  Obj("Cart/Seat").transform().SetLocalPosition({-4.5f, 0, 0});
  Step();
  EXPECT_EQ(zone.events.back(), "Enter Rider");
  Obj("Cart/Seat/Rider").GetComponent<SphereCollider>()->SetRadius(0.1f);
  Obj("Cart/Seat").transform().SetLocalPosition({-3.5f, 0, 0});
  Step();
  EXPECT_EQ(zone.events.back(), "Exit Rider");
  EXPECT_EQ(zone.Count("Enter Rider"), 2);
  EXPECT_EQ(zone.Count("Exit Rider"), 2);
}

// A contact at rest whose objects heard only enters and exits delivers no stays; a listener
// that hears stays, joining either object, hears the next step's stay.
TEST_F(Triggers, StayListenerJoiningAContactAtRestHearsAtOnce) {
  for (const char* joins : {"Zone", "Walker"}) {
    SCOPED_TRACE(joins);
    Engine::Instance().Reset();
    Load(R"({"objects":[
      {"name":"Zone","components":[{"type":"BoxCollider","isTrigger":true,"size":[2,2,2]}]},
      {"name":"Walker","position":[0.5,0,0],"components":[{"type":"SphereCollider","radius":0.5}]}]})");
    EnterExitLog& gate = Obj("Zone").AddComponent<EnterExitLog>();
    Step(3);
    EXPECT_EQ(gate.events, (std::vector<std::string>{"Enter Walker"}));
    TriggerLog& joined = Obj(joins).AddComponent<TriggerLog>();
    Step();
    const std::string other = std::string(joins) == "Zone" ? "Walker" : "Zone";
    EXPECT_EQ(joined.events, (std::vector<std::string>{"Stay " + other}));
    Place("Walker", {5, 0, 0});
    Step();
    EXPECT_EQ(joined.events.back(), "Exit " + other);
    EXPECT_EQ(gate.events.back(), "Exit Walker");
  }
}

// A spot that hears stays only from the player: a basket lying on it is never told as a stay,
// the player is; a listener that hears everyone, joining the spot, hears the basket's at once.
TEST_F(Triggers, StaysDeclaredForOneTagReachOnlyThatTag) {
  Load(R"({"objects":[
    {"name":"Spot","components":[{"type":"BoxCollider","isTrigger":true,"size":[2,2,2]}]},
    {"name":"Basket","components":[{"type":"BoxCollider","isTrigger":true,"size":[0.5,0.5,0.5]}]},
    {"name":"Player","tag":"Player","position":[0,0,0.5],"components":[{"type":"SphereCollider","radius":0.3}]}]})");
  PlayerStayLog& spot = Obj("Spot").AddComponent<PlayerStayLog>();
  Step(3);
  EXPECT_EQ(spot.Count("Enter Basket"), 1);
  EXPECT_EQ(spot.Count("Stay Basket"), 0);
  EXPECT_EQ(spot.Count("Stay Player"), 2);
  TriggerLog& all = Obj("Spot").AddComponent<TriggerLog>();
  Step();
  EXPECT_EQ(all.Count("Stay Basket"), 1);
  EXPECT_EQ(spot.Count("Stay Basket"), 0);
  Place("Basket", {5, 0, 0});
  Step();
  EXPECT_EQ(spot.Count("Exit Basket"), 1);
}

TEST_F(Triggers, CallbackThatRemovesTheOtherSideIsSafe) {
  for (const char* field : {"destroyOtherOnEnter", "deactivateOtherOnEnter"}) {
    SCOPED_TRACE(field);
    Engine::Instance().Reset();
    Load(std::string(R"({"objects":[
      {"name":"Zone","components":[{"type":"BoxCollider","isTrigger":true,"size":[2,2,2]},
                                   {"type":"TriggerLog",")") + field + R"(":true}]},
      {"name":"A","components":[{"type":"SphereCollider","radius":0.5}]},
      {"name":"B","components":[{"type":"SphereCollider","radius":0.5}]}]})");
    Step(4);
    // Each walker is removed by the zone's enter call: exactly one exit each, no stay.
    TriggerLog& zone = Log("Zone");
    for (const char* w : {"A", "B"}) {
      EXPECT_EQ(zone.Count(std::string("Enter ") + w), 1) << w;
      EXPECT_EQ(zone.Count(std::string("Stay ") + w), 0) << w;
      EXPECT_EQ(zone.Count(std::string("Exit ") + w), 1) << w;
    }
  }
}

TEST_F(Triggers, OnlyPairsWithATriggerReport) {
  Load(R"({"objects":[
    {"name":"Solid1","components":[{"type":"BoxCollider"},{"type":"TriggerLog"}]},
    {"name":"Solid2","components":[{"type":"SphereCollider"},{"type":"TriggerLog"}]},
    {"name":"Zone1","components":[{"type":"SphereCollider","isTrigger":true},{"type":"TriggerLog"}]},
    {"name":"Zone2","position":[0.5,0,0],"components":[{"type":"CapsuleCollider","isTrigger":true},{"type":"TriggerLog"}]},
    {"name":"Shelf","position":[20,0,0],"components":[{"type":"BoxCollider","size":[2,2,1]},{"type":"TriggerLog"}],
     "children":[{"name":"RefillZone","components":[{"type":"BoxCollider","isTrigger":true,"size":[3,1,3]},
                                                     {"type":"TriggerLog"}]}]}]})");
  Step();
  auto sorted = [](std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(sorted(Log("Solid1").events), (std::vector<std::string>{"Enter Zone1", "Enter Zone2"}));
  EXPECT_EQ(sorted(Log("Zone1").events), (std::vector<std::string>{"Enter Solid1", "Enter Solid2", "Enter Zone2"}));
  // A zone that is part of a shelf does not report the shelf itself.
  EXPECT_TRUE(Log("Shelf").events.empty());
  EXPECT_TRUE(Log("Shelf/RefillZone").events.empty());
}

TEST_F(Triggers, RotatedZoneFollowsItsTransform) {
  // A long thin zone turned 90 degrees lies along z; a walker at z = 3 is inside only once turned.
  Load(R"({"objects":[
    {"name":"Zone","components":[{"type":"BoxCollider","isTrigger":true,"size":[8,1,1]},{"type":"TriggerLog"}]},
    {"name":"Walker","position":[0,0,3],"components":[{"type":"SphereCollider","radius":0.2}]}]})");
  Step();
  EXPECT_TRUE(Log("Zone").events.empty());
  Obj("Zone").transform().SetEulerAngles({0, 90, 0});
  Step();
  EXPECT_EQ(Log("Zone").events, (std::vector<std::string>{"Enter Walker"}));
}

// A step keeps answers about colliders that stood still since the last one (their pairs, their
// shape tests). Whatever changes between two steps after a still spell must still give the
// right contact: a move, a resize, a flipped trigger flag, a collider switched off and on, a
// new parent, another collider leaving the list (which shifts the walker's place in it).
struct SteadyCase {
  const char* name;
  float walkerX;  // where the walker stood still (the zone reaches x = 1, the walker's radius is 0.5)
  void (*change)(GameObject& zone, GameObject& walker, GameObject& crate);
  bool inContactAfter;
};
void PrintTo(const SteadyCase& c, std::ostream* os) { *os << c.name; }

class TriggersAfterStandingStill : public testing::EngineTest, public ::testing::WithParamInterface<SteadyCase> {};

TEST_P(TriggersAfterStandingStill, ChangeBetweenStepsGivesTheRightContact) {
  const SteadyCase& c = GetParam();
  Load(R"({"objects":[
    {"name":"Crate","position":[-30,0,0],"components":[{"type":"BoxCollider"}]},
    {"name":"Zone","components":[{"type":"BoxCollider","isTrigger":true,"size":[2,2,2]},{"type":"TriggerLog"}]},
    {"name":"Walker","components":[{"type":"SphereCollider","radius":0.5},{"type":"TriggerLog"}]}]})");
  Obj("Walker").transform().SetPosition({c.walkerX, 0, 0});
  Step(4);
  const auto& zone = *Obj("Zone").GetComponent<Collider>();
  const auto& walker = *Obj("Walker").GetComponent<Collider>();
  const bool before = PhysicsWorld::Instance().InContact(zone, walker);
  c.change(Obj("Zone"), Obj("Walker"), Obj("Crate"));
  Step(2);
  EXPECT_EQ(PhysicsWorld::Instance().InContact(zone, walker), c.inContactAfter) << "in contact before: " << before;
  const TriggerLog& log = *Obj("Zone").GetComponent<TriggerLog>();
  EXPECT_EQ(log.Count("Enter Walker") - log.Count("Exit Walker"), c.inContactAfter ? 1 : 0);
}

const SteadyCase kSteadyCases[] = {
    {"walker steps in", 5,
     [](GameObject&, GameObject& w, GameObject&) {
       w.transform().SetPosition({0.5f, 0, 0});
     },
     true},
    {"walker steps out", 0.5f,
     [](GameObject&, GameObject& w, GameObject&) {
       w.transform().SetPosition({5, 0, 0});
     },
     false},
    {"zone grows to reach the walker", 1.8f,
     [](GameObject& z, GameObject&, GameObject&) {
       z.GetComponent<BoxCollider>()->SetSize({4, 2, 2});
     },
     true},
    {"zone shrinks away from the walker", 1.3f,
     [](GameObject& z, GameObject&, GameObject&) {
       z.GetComponent<BoxCollider>()->SetSize({1, 2, 2});
     },
     false},
    {"walker grows into the zone", 1.8f,
     [](GameObject&, GameObject& w, GameObject&) { w.GetComponent<SphereCollider>()->SetRadius(1); }, true},
    {"zone stops being a trigger", 0.5f,
     [](GameObject& z, GameObject&, GameObject&) { z.GetComponent<Collider>()->SetIsTrigger(false); }, false},
    {"walker becomes the trigger", 0.5f,
     [](GameObject& z, GameObject& w, GameObject&) {
       z.GetComponent<Collider>()->SetIsTrigger(false);
       w.GetComponent<Collider>()->SetIsTrigger(true);
     },
     true},
    {"walker switched off and on again", 0.5f,
     [](GameObject&, GameObject& w, GameObject&) {
       w.GetComponent<Collider>()->SetEnabled(false);
       w.GetComponent<Collider>()->SetEnabled(true);
     },
     true},
    {"walker switched off", 0.5f,
     [](GameObject&, GameObject& w, GameObject&) { w.GetComponent<Collider>()->SetEnabled(false); }, false},
    {"walker becomes part of the zone", 0.5f,
     [](GameObject& z, GameObject& w, GameObject&) { w.transform().SetParent(&z.transform()); }, false},
    {"an earlier collider leaves the list", 0.5f,
     [](GameObject&, GameObject&, GameObject& crate) { crate.SetActive(false); }, true},
    {"an earlier collider leaves while the walker steps in", 5,
     [](GameObject&, GameObject& w, GameObject& crate) {
       crate.SetActive(false);
       w.transform().SetPosition({0.5f, 0, 0});
     },
     true},
};
// A store of things, most standing still, some changing between frames in one way: after every
// step the contacts are exactly those a scan of every pair finds (a trigger on one side, a
// listener on one, shapes touching, two live colliders of different bodies).
enum class StoreChange { Walk, CartsRoll, Reshape, TriggerFlips, ListenersJoin, SwitchOffAndOn, ComeAndGo };
struct ChangingStoreCase {
  const char* name;
  StoreChange change;
};
void PrintTo(const ChangingStoreCase& c, std::ostream* os) { *os << c.name; }

class ContactsOfAChangingStore : public testing::EngineTest, public ::testing::WithParamInterface<ChangingStoreCase> {
 protected:
  std::mt19937 rng{11};
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  size_t Pick(size_t n) { return rng() % n; }

  GameObject& AddThing(Transform* cart) {
    GameObject& o = scene().CreateObject("Thing" + std::to_string(next_++));
    if (cart) o.transform().SetParent(cart, false);
    o.transform().SetLocalPosition({Uniform(-6, 6), 0, Uniform(-6, 6)});
    if (Pick(2)) o.AddComponent<BoxCollider>().SetSize({Uniform(0.3f, 2), 1, Uniform(0.3f, 2)});
    else o.AddComponent<SphereCollider>().SetRadius(Uniform(0.2f, 1));
    o.GetComponent<Collider>()->SetIsTrigger(Pick(3) == 0);
    if (Pick(4) == 0) o.AddComponent<TriggerLog>();
    return o;
  }

  // A listener destroyed between two steps still heard the step that followed: it is freed at the
  // end of that frame.
  bool Heard(const GameObject& o) const {
    return o.triggerHearerCount() > 0 || std::count(leftListeners_.begin(), leftListeners_.end(), &o) > 0;
  }

  bool Expected(const Collider& p, const Collider& q) const {
    if (!p.IsLive() || !q.IsLive() || &p.gameObject() == &q.gameObject()) return false;
    if (!p.isTrigger() && !q.isTrigger()) return false;
    if (!Heard(p.gameObject()) && !Heard(q.gameObject())) return false;
    const Transform& a = p.transform();
    const Transform& b = q.transform();
    if (a.IsChildOf(b) || b.IsChildOf(a)) return false;
    return ShapesOverlap(p.worldShape(), q.worldShape()) || ShapesOverlap(q.worldShape(), p.worldShape());
  }

  void ExpectEveryContact(int frame) {
    std::vector<Collider*> all;
    for (const Ref<GameObject>& o : things_)
      if (o)
        if (Collider* c = o->GetComponent<Collider>()) all.push_back(c);
    size_t expected = 0;
    for (size_t i = 0; i < all.size(); ++i)
      for (size_t j = i + 1; j < all.size(); ++j) {
        const bool contact = Expected(*all[i], *all[j]);
        expected += contact;
        ASSERT_EQ(PhysicsWorld::Instance().InContact(*all[i], *all[j]), contact)
            << "frame " << frame << ": " << all[i]->name() << " and " << all[j]->name();
      }
    ASSERT_EQ(PhysicsWorld::Instance().contactCount(), expected) << "frame " << frame;
  }

  std::vector<Ref<GameObject>> things_;
  std::vector<const GameObject*> leftListeners_;
  std::vector<Transform*> carts_;
  int next_ = 0;
};

TEST_P(ContactsOfAChangingStore, MatchAScanOfEveryPair) {
  for (int i = 0; i < 3; ++i) {
    GameObject& cart = scene().CreateObject("Cart" + std::to_string(i));
    cart.transform().SetPosition({Uniform(-4, 4), 0, Uniform(-4, 4)});
    carts_.push_back(&cart.transform());
  }
  for (int i = 0; i < 120; ++i) things_.emplace_back(&AddThing(i % 8 == 0 ? carts_[i % 3] : nullptr));
  for (int frame = 0; frame < 12; ++frame) {
    Step();
    ExpectEveryContact(frame);
    if (HasFatalFailure()) return;
    leftListeners_.clear();
    for (int k = 0; k < 6; ++k) {
      GameObject* o = things_[Pick(things_.size())].Get();
      if (!o) continue;
      Collider& c = *o->GetComponent<Collider>();
      switch (GetParam().change) {
        case StoreChange::Walk:
          o->transform().SetLocalPosition(o->transform().localPosition() +
                                          glm::vec3(Uniform(-1, 1), 0, Uniform(-1, 1)));
          break;
        case StoreChange::CartsRoll: carts_[Pick(carts_.size())]->Translate({Uniform(-1, 1), 0, Uniform(-1, 1)}); break;
        case StoreChange::Reshape:
          if (auto* box = o->GetComponent<BoxCollider>()) box->SetSize(box->size() * Uniform(0.5f, 2));
          else o->GetComponent<SphereCollider>()->SetRadius(Uniform(0.2f, 1.5f));
          c.SetCenter({Uniform(-0.5f, 0.5f), 0, 0});
          break;
        case StoreChange::TriggerFlips: c.SetIsTrigger(!c.isTrigger()); break;
        case StoreChange::ListenersJoin:
          if (TriggerLog* log = o->GetComponent<TriggerLog>()) {
            scene().Destroy(*log);
            leftListeners_.push_back(o);
          } else {
            o->AddComponent<TriggerLog>();
          }
          break;
        case StoreChange::SwitchOffAndOn:
          if (Pick(2)) c.SetEnabled(!c.enabled());
          else o->SetActive(!o->activeSelf());
          break;
        case StoreChange::ComeAndGo:
          if (Pick(2)) scene().Destroy(*o);
          else things_.emplace_back(&AddThing(nullptr));
          break;
      }
    }
  }
}

const ChangingStoreCase kChangingStores[] = {
    {"things walk", StoreChange::Walk},
    {"carts roll what they carry", StoreChange::CartsRoll},
    {"shapes are set", StoreChange::Reshape},
    {"trigger flags flip", StoreChange::TriggerFlips},
    {"listeners join and leave", StoreChange::ListenersJoin},
    {"colliders and objects are switched", StoreChange::SwitchOffAndOn},
    {"things come and go", StoreChange::ComeAndGo},
};
INSTANTIATE_TEST_SUITE_P(ChangingStores, ContactsOfAChangingStore, ::testing::ValuesIn(kChangingStores),
                         [](const auto& info) { return testing::CaseName(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Changes, TriggersAfterStandingStill, ::testing::ValuesIn(kSteadyCases),
                         [](const auto& info) { return testing::CaseName(info.param.name); });

}  // namespace
}  // namespace grocer
