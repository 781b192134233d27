#include "core/income_modifiers.h"

namespace grocer {

IncomeModifiers& IncomeModifiers::Hooks() {
  // A function's static: the systems fill it in from their own static initialisers.
  static IncomeModifiers hooks;
  return hooks;
}

}  // namespace grocer
