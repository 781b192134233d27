#include "expansion/new_area_buy.h"

#include "expansion/store_stage.h"
#include "platform/component_type.h"
#include "platform/analytics.h"

namespace grocer {

std::function<void()>& NewAreaBuy::AdvanceStage() {
  static std::function<void()> advance;
  return advance;
}

void NewAreaBuy::OpenLockArea() {
  lockArea = false;
  if (lockPanel) lockPanel->SetActive(false);
}

void NewAreaBuy::StartKind() {
  if (Unlocked()) {
    if (newArea) newArea->gameObject().SetActive(true);
    gameObject().SetActive(false);
    OpenLockArea();
  }
  if (lockArea && lockPanel) lockPanel->SetActive(true);
}

void NewAreaBuy::Buy() {
  OpenLockArea();
  Analytics::Send("NewAreaUnlocked", {{"stage", level}});
  SetUnlock(1);
  if (AdvanceStage()) AdvanceStage()();
  gameObject().SetActive(false);
}

}  // namespace grocer

using grocer::NewAreaBuy;
GROCER_COMPONENT(NewAreaBuy, t) {
  t.Inherit("BuyTrigger");
  t.Field("newArea", &NewAreaBuy::newArea);
  t.Field("lockPanel", &NewAreaBuy::lockPanel);
  t.Field("level", &NewAreaBuy::level);
  t.Method("OpenLockArea", &NewAreaBuy::OpenLockArea);
}
