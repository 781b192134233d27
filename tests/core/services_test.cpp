// Services, the pool and the loading scene.
#include <gtest/gtest.h>

#include <fstream>

#include "core/loading_manager.h"
#include "core/object_pooler.h"
#include "core/singleton.h"
#include "platform/component_type.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Covers three areas on one engine fixture: singletons found, made or withheld after a quit, an
// object pool that reuses and grows its copies, and a loading scene that hands over to the next
// one. Cashbox is the service under test and Note the plain component that fills shelves and pool
// copies. Tests that need objects load a JSON scene before asking for a service, because what the
// scene already holds decides whether Instance() finds one or makes one.
class Note : public Component {};
class Cashbox : public Singleton<Cashbox> {};

}  // namespace
}  // namespace grocer

using namespace grocer;
// The scenes below name these types as strings, so both must be registered before a Load can
// create them. The bodies are empty because neither type has fields to read.
GROCER_COMPONENT(Note, t) {}
GROCER_COMPONENT(Cashbox, t) {}

namespace grocer {
namespace {

using Services = testing::EngineTest;

TEST_F(Services, MissingServiceIsMadeOnceAndNoneAfterQuit) {
  Cashbox* first = Cashbox::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name, "(singleton) Cashbox");
  EXPECT_EQ(Cashbox::Instance(), first);
  Engine::Instance().Quit();
  EXPECT_EQ(Cashbox::Instance(), nullptr) << "the object still exists, but quitting hands out nothing";
}

TEST_F(Services, AFreshEngineForgetsAQuitEvenOfAServiceNeverAskedFor) {
  Load(R"({"objects":[{"name":"Till","components":[{"type":"Cashbox"}]}]})");
  Engine::Instance().Quit();  // the till heard the quit before anyone asked for it
  Engine::Instance().Reset();
  Load(R"({"objects":[{"name":"Till","components":[{"type":"Cashbox"}]}]})");
  ASSERT_NE(Cashbox::Instance(), nullptr);
  // The name tells a found service from a made one: a made one would be called "(singleton)
  // Cashbox".
  EXPECT_EQ(Cashbox::Instance()->gameObject().name, "Till");
}

TEST_F(Services, SceneServiceIsFoundNotMade) {
  Load(R"({"objects":[{"name":"Till","components":[{"type":"Cashbox"}]}]})");
  EXPECT_EQ(Cashbox::Instance()->gameObject().name, "Till");
}

// Existing() remembers a search that found nothing; every way a service can appear afterwards
// (added to a live object, added to an inactive one, loaded with a scene) is still seen, and a
// destroyed one is not handed out.
TEST_F(Services, ExistingSeesAServiceThatArrivesAfterASearchFoundNone) {
  Load(R"({"objects":[{"name":"Shelf","components":[{"type":"Note"}]}]})");
  EXPECT_EQ(Cashbox::Existing(), nullptr);
  EXPECT_EQ(Cashbox::Existing(), nullptr) << "asking again makes nothing either";

  GameObject& hidden = scene().CreateObject("Hidden");
  hidden.SetActive(false);
  Cashbox& added = hidden.AddComponent<Cashbox>();
  EXPECT_EQ(Cashbox::Existing(), &added) << "an inactive one counts, as for Instance()";

  // The lookup is checked both before and after the next frame, so a remembered pointer must be
  // dropped as soon as destruction is asked for.
  scene().Destroy(hidden);
  EXPECT_EQ(Cashbox::Existing(), nullptr) << "one being destroyed is not handed out";
  Step();
  EXPECT_EQ(Cashbox::Existing(), nullptr);

  Load(R"({"objects":[{"name":"Till","components":[{"type":"Cashbox"}]}]})");
  ASSERT_NE(Cashbox::Existing(), nullptr) << "one loaded with a scene is found";
  EXPECT_EQ(Cashbox::Existing()->gameObject().name, "Till");
  EXPECT_EQ(scene().FindObjectsOfType<Cashbox>(true).size(), 1u) << "Existing() never makes one";
}

TEST_F(Services, PoolHandsOutEarliestInactiveCopyAndGrowsWhenDry) {
  Log::Clear();
  Load(R"({"templates":{"MoneyNote":{"name":"MoneyNote","components":[{"type":"Note"}]}},
           "objects":[{"name":"Pool","components":[{"type":"ObjectPooler","objectPoolItems":[
             {"objectName":"Money","objectPrefab":"MoneyNote","poolSize":10}]}]}]})");
  ObjectPooler& pool = *ObjectPooler::Instance();
  ASSERT_EQ(pool.pooledObjects["Money"].size(), 10u);
  std::vector<Note*> taken;
  // The first ten requests use up the prepared copies and the eleventh makes the pool grow, so
  // taken[10] is the new copy.
  for (int i = 0; i < 11; ++i) taken.push_back(pool.GetPooledObject<Note>("Money"));
  EXPECT_EQ(pool.pooledObjects["Money"].size(), 11u);
  EXPECT_EQ(taken[10]->transform().parent(), nullptr) << "a grown copy is not under the pooler";
  taken[3]->gameObject().SetActive(false);
  taken[7]->gameObject().SetActive(false);
  EXPECT_EQ(pool.GetPooledObject<Note>("Money"), taken[3]);
  // Copy 3 no longer counts as free once it has been handed out again, so the same request now
  // reaches copy 7.
  EXPECT_EQ(pool.GetPooledObject<Note>("Money"), taken[7]);

  // An unknown name gives null and a log line quoting it, and grows nothing. The log was cleared
  // at the start, so the line comes from this test.
  EXPECT_EQ(pool.GetPooledObject<Note>("Gold"), nullptr);
  EXPECT_TRUE(Log::Contains("\"Gold\""));
}

TEST_F(Services, LoadingSceneOpensTheNextSceneOnceProgressReachesOne) {
  const std::string loading = ::testing::TempDir() + "/loading.json";
  const std::string game = ::testing::TempDir() + "/game.json";
  {
    // The unnamed stream is closed at the end of the statement, so the file is complete before the
    // engine opens it.
    std::ofstream(loading) << R"({"objects":[{"name":"Loader","components":[{"type":"LoadingManager","controlTime":0.5}]}]})";
    std::ofstream(game) << R"({"objects":[{"name":"Store"}]})";
  }
  Engine& engine = Engine::Instance();
  engine.buildScenes = {loading, game};
  engine.LoadSceneNow(loading);
  // At 60 frames a second the control time of 0.5 s is 30 frames, which leaves the loading scene
  // still active; frame 31 makes the switch.
  Step(30);
  EXPECT_EQ(engine.activeScenePath(), loading) << "t reaches 1 only at the resumption after frame 30";
  Step(1);
  EXPECT_EQ(engine.activeScenePath(), game);
  EXPECT_NE(scene().Find("Store"), nullptr);
  EXPECT_EQ(scene().Find("Loader"), nullptr);
}

}  // namespace
}  // namespace grocer
