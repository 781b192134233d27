/*
 * Runs a button's scene calls while publishing that button in a file-wide pointer, one for each
 * button type. The calls read it through Tapping(), which gives null outside a tap.
 */
#include "minigames/till_buttons.h"

#include <glm/gtc/quaternion.hpp>

#include "minigames/outline.h"
#include "platform/component_type.h"

namespace grocer {

namespace {
CashButton* tappingCash = nullptr;
PosButton* tappingPos = nullptr;
}  // namespace

void CashButton::Tap() {
  // The previous button is put back afterwards, so a tap made from within a scene call does not
  // clear the outer one.
  CashButton* outer = tappingCash;
  tappingCash = this;
  myEvent.Invoke();
  tappingCash = outer;
}

CashButton* CashButton::Tapping() { return tappingCash; }

void PosButton::Tap() {
  // The pose is recorded before the scene calls run, since they may move or reparent the object.
  parent = transform().parent();
  savePos = transform().position();
  rot = transform().eulerAngles();
  for (Outline* outline : GetComponentsInChildren<Outline>(true)) outline->SetEnabled(false);
  PosButton* outer = tappingPos;
  tappingPos = this;
  myEvent.Invoke();
  tappingPos = outer;
}

PosButton* PosButton::Tapping() { return tappingPos; }

}  // namespace grocer

using grocer::Cash;
using grocer::CashButton;
using grocer::PosButton;
GROCER_COMPONENT(CashButton, t) {
  t.Field("myEvent", &CashButton::myEvent);
  t.Field("cash", &CashButton::cash);
  t.Field("Money", &CashButton::Money);
}
GROCER_COMPONENT(PosButton, t) { t.Field("myEvent", &PosButton::myEvent); }
GROCER_COMPONENT(Cash, t) {}
