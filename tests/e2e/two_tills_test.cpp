// The first store of the game's own scene with both tills bought and nobody at either: customers
// queue at both. Once the shopkeeper steps behind the first till, those waiting at the second go
// over to it, and every one of them pays there.
#include <gtest/gtest.h>

#include "checkout/check_out.h"
#include "customers/customer.h"
#include "customers/customer_manager.h"
#include "platform/random.h"
#include "products/shelves.h"
#include "products/shelves_manager.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

class TwoTills : public testing::EngineTest {
 protected:
  void LoadStore() {
    for (const char* key : {"ShelveZone_VegetableStage0Shelves", "ShelveZone_FruitStage0Shelves",
                            "CheckOutZone_0Stage0CheckOut", "CheckOutZone_1Stage0CheckOut"})
      PlayerPrefs::SetInt(key, 1);
    PlayerPrefs::SetInt("QuestLevel", 3);
    Random::InitState(5);
    Engine::Instance().LoadSceneNow(std::string(GROCER_ASSETS_DIR) + "/scenes/game.json");
    Step();
  }
  CheckOut& first() { return *Obj("Store/Stage0/TillArea").GetComponent<CheckOut>(); }
  CheckOut& second() { return *Obj("Store/Stage0/TillArea2").GetComponent<CheckOut>(); }
  void PlayerTo(const std::string& path) { Obj("Player").transform().SetPosition(Obj(path).transform().position()); }
  // The shelves stay stocked, as a busy shopkeeper keeps them.
  void Restock() {
    for (auto& s : ShelvesManager::Instance()->shelves) {
      if (!s || !s->gameObject().activeInHierarchy() || s->filling) continue;
      std::vector<Transform*> empty = s->EmptySlots();
      s->SetToGettingItemCount(s->toGettingItemCount() + static_cast<int>(empty.size()));
      for (Transform* slot : empty) {
        s->AddItem(slot);
        slot->gameObject().SetActive(true);
      }
    }
  }
  bool StepUntil(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (done()) return true;
      if (i % 60 == 0) Restock();
      Step();
    }
    return done();
  }
};

TEST_F(TwoTills, CustomersWaitingAtAnUnworkedTillGoOverToTheOneTheShopkeeperWorks) {
  LoadStore();
  Obj("Player").transform().SetPosition({0, 0, -20});
  ASSERT_TRUE(StepUntil([&] { return second().CurrentCustomerCount() > 0 && first().CurrentCustomerCount() > 0; }, 90))
      << "with nobody at either till, customers queue at both";
  PlayerTo("Store/Stage0/TillArea/PlayerPoint");
  ASSERT_TRUE(StepUntil([&] { return first().Worked(); }, 2));
  std::vector<Ref<Customer>> waiting(second().customers.begin(), second().customers.end());
  Step(2);
  EXPECT_EQ(second().CurrentCustomerCount(), 0) << "nobody stays in the queue of the till nobody works";
  for (const Ref<Customer>& c : waiting)
    if (c && !c->Leaving()) EXPECT_EQ(c->checkOut.Get(), &first());
  // Each is watched up to its last frame in the store.
  std::vector<bool> paid(waiting.size(), false), gone(waiting.size(), false);
  ASSERT_TRUE(StepUntil(
      [&] {
        for (size_t i = 0; i < waiting.size(); ++i) {
          if (waiting[i] && waiting[i]->paid) paid[i] = true;
          if (!waiting[i] || waiting[i]->Leaving()) gone[i] = true;
        }
        return std::all_of(gone.begin(), gone.end(), [](bool g) { return g; });
      },
      90));
  for (size_t i = 0; i < waiting.size(); ++i) EXPECT_TRUE(paid[i]) << "customer " << i << " walked out unpaid";
}

}  // namespace
}  // namespace grocer
