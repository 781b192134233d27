// MopArea: the stand the mop hangs on. Standing on it for a second takes the mop into the
// shopkeeper's hands; standing on it again for a second puts it back. One toggle per visit; the
// ring on the floor fills meanwhile. `takeMop` and `breakMop` tell the cleaning quests.
#pragma once

#include "platform/component.h"
#include "platform/event.h"
#include "platform/ref.h"

namespace grocer {

class Image;

class MopArea : public Component {
 public:
  static constexpr float kToggleSeconds = 1;  ///< standing time that takes or returns the mop

  Ref<Image> filledImage;      ///< the progress ring
  Ref<GameObject> standMop;    ///< the mop hanging on the stand, shown while the player has none
  bool playerEnter = false;    ///< the player stands on the stand, not yet toggled this visit
  float fill = 0;              ///< 0..1 of the ring (without a ring image too)
  Event<> takeMop;             ///< the mop was taken
  Event<> breakMop;            ///< the mop was put back

  void Enter() { playerEnter = true; }
  void Exit();
  // The shopkeeper has the mop in hand (it is not saved: after a restart it hangs on the stand).
  static bool PlayerHoldsMop();

  void Update() override;
  void Describe(nlohmann::json& out) const override;

 private:
  void SetFill(float value);
  void Toggle();
};

}  // namespace grocer
