/*
 * Runs a button's scene calls while one shared pointer names that button.
 */
#include "minigames/cash_button.h"

#include "minigames/cash.h"
#include "platform/component_type.h"

namespace grocer {

namespace {
CashButton* tapping = nullptr;
}  // namespace

void CashButton::Tap() {
  // Putting the previous button back lets a tap nested inside another's calls leave the outer one
  // current.
  CashButton* outer = tapping;
  tapping = this;
  myEvent.Invoke();
  tapping = outer;
}

CashButton* CashButton::Tapping() { return tapping; }

}  // namespace grocer

using grocer::Cash;
using grocer::CashButton;
GROCER_COMPONENT(CashButton, t) {
  t.Field("myEvent", &CashButton::myEvent);
  t.Field("cash", &CashButton::cash);
  t.Field("Money", &CashButton::Money);
}
GROCER_COMPONENT(Cash, t) {}
