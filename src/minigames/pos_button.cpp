/*
 * Records the object's pose and parent, then runs its event while a file-level pointer names the
 * button, so the handlers can ask which one was tapped.
 */
#include "minigames/pos_button.h"

#include "minigames/outline.h"
#include "platform/component_type.h"

namespace grocer {

namespace {
PosButton* tapping = nullptr;
}  // namespace

void PosButton::Tap() {
  parent = transform().parent();
  savePos = transform().position();
  rot = transform().eulerAngles();
  for (Outline* outline : GetComponentsInChildren<Outline>(true)) outline->SetEnabled(false);
  // Kept and put back so that nested taps unwind correctly.
  PosButton* outer = tapping;
  tapping = this;
  myEvent.Invoke();
  tapping = outer;
}

PosButton* PosButton::Tapping() { return tapping; }

}  // namespace grocer

using grocer::PosButton;
GROCER_COMPONENT(PosButton, t) { t.Field("myEvent", &PosButton::myEvent); }
