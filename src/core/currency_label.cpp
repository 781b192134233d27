/*
 * Draws the balance as a whole number and redraws it on each change event; without an economy
 * manager or a text it stays idle.
 */
#include "core/currency_label.h"

#include "core/economy_manager.h"
#include "core/format_currency.h"
#include "platform/component_type.h"
#include "platform/ui/text.h"

namespace grocer {

void CurrencyLabel::Start() {
  if (!label) label = GetComponent<Text>();
  EconomyManager* economy = EconomyManager::Instance();
  if (!economy || !label) return;
  economy->OnChangeCurrency.Add(this, &CurrencyLabel::Refresh);
  // The event reports later changes only, so the present balance is drawn here.
  Refresh();
}

void CurrencyLabel::Refresh() {
  EconomyManager* economy = EconomyManager::Instance();
  if (economy && label) label->SetText(FormatWhole(economy->Currency()));
}

}  // namespace grocer

using grocer::CurrencyLabel;
GROCER_COMPONENT(CurrencyLabel, t) { t.Field("label", &CurrencyLabel::label); }
