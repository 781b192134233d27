// Outline: the glow around something the player should tap (a customer's card or money). It is a
// shape of its own around the item; switching the component on shows it, off hides it.
#pragma once

#include "platform/component.h"

namespace grocer {

class Outline : public Component {
 public:
  void OnEnable() override { Show(true); }
  void OnDisable() override { Show(false); }

 private:
  void Show(bool shown);
};

}  // namespace grocer
