// TallScreenSwitch: swaps pieces of a close-up for their screen-space stand-ins on a phone taller
// than 9:16. Such a phone shows the close-up's set across its width and has height to spare below
// it; the till's give-back row moves there, anchored to the screen's bottom, and its buttons on
// the counter go. The stand-ins show only while one of `views` (the close-up's cameras that show
// the counter) is active.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace grocer {

class TallScreenSwitch : public Component {
 public:
  float tallerThan = 1.9f;               ///< height / width beyond which a screen is tall [Limit: > 0]
  std::vector<Ref<GameObject>> onTall;   ///< shown on a tall screen while a view is active
  std::vector<Ref<GameObject>> offTall;  ///< shown on any other screen
  std::vector<Ref<GameObject>> views;    ///< empty: the stand-ins show whatever the view

  void Update() override;
};

}  // namespace grocer
