#include "expansion/new_area_buy.h"

#include "expansion/store_control.h"
#include "expansion/store_stage.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/component_type.h"
#include "platform/analytics.h"

namespace grocer {

namespace {
StoreControl* Store() { return Engine::Instance().scene().FindObjectOfType<StoreControl>(); }
}  // namespace

bool NewAreaBuy::StageAlreadyOpen() const {
  StoreControl* store = Store();
  if (!store || !newArea) return false;
  int index = store->StageIndexOf(*newArea);
  // Index 0 is open from the start and -1 means not listed, so neither counts: at level 2, stages
  // 1 and 2 are open and 3 is not.
  return index > 0 && index <= store->AreaLevel();
}

void NewAreaBuy::OpenLockArea() {
  lockArea = false;
  if (lockPanel) lockPanel->SetActive(false);
}

void NewAreaBuy::StartKind() {
  if (Unlocked() || StageAlreadyOpen()) {
    if (newArea) newArea->gameObject().SetActive(true);
    gameObject().SetActive(false);
    OpenLockArea();
  }
  if (lockArea && lockPanel) lockPanel->SetActive(true);
}

void NewAreaBuy::StageOpened() {
  if (Unlocked() || !StageAlreadyOpen()) return;
  OpenLockArea();
  gameObject().SetActive(false);
}

void NewAreaBuy::Buy() {
  OpenLockArea();
  Analytics::Send("NewAreaUnlocked", {{"stage", level}});
  SetUnlock(1);
  if (StoreControl* store = Store()) store->UpgaredeDataLevel();
  gameObject().SetActive(false);
}

const GameObject* NewAreaBuy::SoldObject() const { return newArea ? &newArea->gameObject() : nullptr; }

}  // namespace grocer

using grocer::NewAreaBuy;
GROCER_COMPONENT(NewAreaBuy, t) {
  t.Inherit("BuyTrigger");
  t.Field("newArea", &NewAreaBuy::newArea);
  t.Field("lockPanel", &NewAreaBuy::lockPanel);
  t.Field("level", &NewAreaBuy::level);
  t.Method("OpenLockArea", &NewAreaBuy::OpenLockArea);
}
