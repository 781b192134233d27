#include "minigames/cash_button.h"

#include "minigames/cash.h"
#include "platform/component_type.h"

namespace grocer {

namespace {
CashButton* cashTapped = nullptr;
}  // namespace

void CashButton::Tap() {
  CashButton* outer = cashTapped;
  cashTapped = this;
  myEvent.Invoke();
  cashTapped = outer;
}

CashButton* CashButton::Tapping() { return cashTapped; }

}  // namespace grocer

using grocer::Cash;
using grocer::CashButton;
GROCER_COMPONENT(CashButton, t) {
  t.Field("myEvent", &CashButton::myEvent);
  t.Field("cash", &CashButton::cash);
  t.Field("Money", &CashButton::Money);
}
GROCER_COMPONENT(Cash, t) {}
