// The till: serving the front customer item by item while the player stands empty-handed at it,
// the fill bar, the sale onto the pile, and the queue's room.
#include "checkout/check_out.h"

#include <gtest/gtest.h>

#include "checkout/check_out_manager.h"
#include "platform/ui/image.h"
#include "support/loop_fixture.h"

namespace grocer {
namespace {

class Till : public testing::LoopTest {
 protected:
  void SetUp() override {
    LoopTest::SetUp();
    BuyEverything();
    LoadLoop();
    // The bar the till fills, added to the scene's till.
    GameObject& bar = scene().CreateObject("Bar", &till().transform());
    till().fillImage = &bar.AddComponent<Image>();
    till().fillImage->fillAmount = 0;
    Step();
  }
  // A shopper that has done its shopping, standing at queue point `index` (no walking agent: it
  // stays where it is put).
  Customer& Shopper(int items, int index = 0) {
    GameObject& o = scene().CreateObject("Shopper");
    o.transform().SetPosition(till().orderTransforms[static_cast<size_t>(index)]->position());
    Customer& c = o.AddComponent<Customer>();
    Step();
    c.TotalGetItem = items;
    till().AddCustomer(c);
    return c;
  }
};

TEST_F(Till, SixItemsAtHalfASecondTakeThreeSecondsAndFillTheBarInSixths) {
  Customer& c = Shopper(6);
  Ref<Customer> ref(c);
  PlayerAtTill();
  std::vector<float> fills;
  int frames = 0, settleAt = -1, leftAt = -1;
  while (frames < 600 && (leftAt < 0 || frames < leftAt + 60)) {
    float before = till().FillAmount();
    Step();
    ++frames;
    if (till().FillAmount() > before && settleAt < 0) settleAt = frames + 20;  // the bar's quarter second
    if (frames == settleAt) {
      fills.push_back(till().FillAmount());
      settleAt = -1;
    }
    if (leftAt < 0 && (!ref || ref->Leaving())) leftAt = frames;
  }
  EXPECT_NEAR(leftAt / 60.0, 6 * 0.5 + 6.0 / 60, 0.1) << "half a second and a frame per item";
  ASSERT_EQ(fills.size(), 5u) << "the sixth is cut short by the sale";
  for (size_t i = 0; i < fills.size(); ++i) EXPECT_NEAR(fills[i], (i + 1) / 6.0f, 0.01f) << i;
  EXPECT_EQ(till().sales, 1);
  EXPECT_FLOAT_EQ(till().FillAmount(), 0) << "the bar empties at the sale";
  EXPECT_EQ(pile().FilledCount(), 6);
}

TEST_F(Till, APlayerCarryingACrateDoesNotServeUntilSteppingOnAgainEmptyHanded) {
  Shopper(2);
  player().holdingCrate = true;
  PlayerAtTill();
  StepSeconds(2);
  EXPECT_FALSE(till().playerIn);
  EXPECT_EQ(till().sales, 0);
  player().holdingCrate = false;  // put down without leaving
  StepSeconds(2);
  EXPECT_EQ(till().sales, 0) << "the flag is only set on stepping on";
  PlayerAway();
  Step(2);
  PlayerAtTill();
  StepSeconds(2);
  EXPECT_EQ(till().sales, 1);
}

TEST_F(Till, SteppingOffMidScanStartsTheCustomerAgainFromTheFirstItem) {
  Customer& c = Shopper(4);
  Ref<Customer> ref(c);
  PlayerAtTill();
  StepSeconds(1.2);  // two items scanned
  PlayerAway();
  Step(2);
  EXPECT_FALSE(till().load);
  // Back on within the time of one item: one scan runs, not two side by side.
  PlayerAtTill();
  int frames = 0;
  while (ref && !ref->Leaving() && frames < 600) {
    Step();
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0, 4 * 0.5 + 4.0 / 60, 0.1) << "all four again, at the normal pace";
  EXPECT_EQ(till().sales, 1);
}

TEST_F(Till, TheNextCustomerIsServedWhenTheOneBeingScannedIsGone) {
  Customer& first = Shopper(6);
  Customer& second = Shopper(2, 1);
  PlayerAtTill();
  StepSeconds(1.2);
  ASSERT_GT(till().FillAmount(), 0) << "the first is being scanned";
  // The first vanishes mid-scan (gone out of the store, its removal timer run out); the next
  // steps up to the till while the shopkeeper stays at it.
  scene().Destroy(first.gameObject());
  Step();
  second.transform().SetPosition(till().orderTransforms[0]->position());
  StepSeconds(2);
  EXPECT_EQ(till().sales, 1) << "the till goes on with the next customer";
  EXPECT_EQ(pile().FilledCount(), 2);
}

TEST_F(Till, AFullQueueTakesNoOneUntilSomeoneLeaves) {
  std::vector<Customer*> queued;
  for (int i = 0; i < 3; ++i) queued.push_back(&Shopper(1, i));
  EXPECT_FALSE(till().IsEmpty()) << "three points, three customers";
  Customer& fourth = Shopper(1, 0);
  till().Forget(fourth);
  customers().FindCheckOutForCustomer(fourth);
  StepSeconds(0.5);
  EXPECT_FALSE(till().InQueue(fourth));
  till().RemoveCustomer(*queued[0]);
  Step(2);
  EXPECT_TRUE(till().InQueue(fourth));
  EXPECT_EQ(till().IndexOf(fourth), 2) << "at the end of the queue";
  EXPECT_EQ(fourth.customerStates, CustomerStates::Buy);
}

TEST_F(Till, TheNearerOfTwoEqualTillsIsChosen) {
  // A second till, nearer to where the shopper stands.
  SceneLoader::LoadString(scene(), R"({"objects":[{"name":"Till2","position":[-8,0,-8],
      "components":[{"type":"CheckOut","orderTransforms":["Till2/Q0","Till2/Q1"]}],
      "children":[{"name":"Q0","position":[0,0,-1.5]},{"name":"Q1","position":[0,0,-3]}]}]})");
  Step();
  CheckOut& near = *Obj("Till2").GetComponent<CheckOut>();
  ASSERT_EQ(CheckOutManager::Instance()->Open().size(), 2u);
  Shopper(1, 0);  // one waiting at the first till
  GameObject& other = scene().CreateObject("Waiting");
  other.transform().SetPosition({-8, 0, -12});
  Customer& c = other.AddComponent<Customer>();
  Step();
  near.AddCustomer(c);  // one waiting at the second till too
  GameObject& o = scene().CreateObject("Done");
  o.transform().SetPosition({-6, 0, -6});
  Customer& shopper = o.AddComponent<Customer>();
  Step();
  customers().FindCheckOutForCustomer(shopper);
  Step(2);
  EXPECT_EQ(shopper.checkOut.Get(), &near);
}

TEST_F(Till, AHiddenTillTakesNoCustomersEvenIfItOpenedBefore) {
  ASSERT_EQ(CheckOutManager::Instance()->Open().size(), 1u);
  till().gameObject().SetActive(false);  // its zone hid it after it had started
  EXPECT_TRUE(CheckOutManager::Instance()->Open().empty());
  GameObject& o = scene().CreateObject("Done");
  Customer& shopper = o.AddComponent<Customer>();
  Step();
  customers().FindCheckOutForCustomer(shopper);
  Step(3);
  EXPECT_FALSE(shopper.checkOut);
}

}  // namespace
}  // namespace grocer
