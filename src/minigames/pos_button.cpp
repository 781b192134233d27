#include "minigames/pos_button.h"

#include "minigames/outline.h"
#include "platform/component_type.h"

namespace grocer {

namespace {
PosButton* posTapped = nullptr;
}  // namespace

void PosButton::Tap() {
  parent = transform().parent();
  savePos = transform().position();
  rot = transform().eulerAngles();
  for (Outline* outline : GetComponentsInChildren<Outline>(true)) outline->SetEnabled(false);
  PosButton* outer = posTapped;
  posTapped = this;
  myEvent.Invoke();
  posTapped = outer;
}

PosButton* PosButton::Tapping() { return posTapped; }

}  // namespace grocer

using grocer::PosButton;
GROCER_COMPONENT(PosButton, t) { t.Field("myEvent", &PosButton::myEvent); }
