// CurrencyLabel: the balance on the HUD. It shows the money owner's balance, rounded, in its text
// and follows every change.
#pragma once

#include "platform/component.h"

namespace grocer {

class Text;

class CurrencyLabel : public Component {
 public:
  Ref<Text> label;  ///< null: the Text on this object

  void Start() override;
  void Refresh();
};

}  // namespace grocer
