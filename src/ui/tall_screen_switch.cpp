#include "ui/tall_screen_switch.h"

#include <algorithm>

#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/ui/tall_rect.h"

namespace grocer {

void TallScreenSwitch::Update() {
  const bool tall = IsTallerThan(glm::vec2(Input::screenWidth(), Input::screenHeight()), tallerThan);
  const bool viewShows = views.empty() || std::any_of(views.begin(), views.end(), [](const Ref<GameObject>& view) {
                           return view && view->activeSelf();
                         });
  for (auto& piece : onTall)
    if (piece && piece->activeSelf() != (tall && viewShows)) piece->SetActive(tall && viewShows);
  for (auto& piece : offTall)
    if (piece && piece->activeSelf() == tall) piece->SetActive(!tall);
}

}  // namespace grocer

using grocer::TallScreenSwitch;
GROCER_COMPONENT(TallScreenSwitch, t) {
  t.Field("tallerThan", &TallScreenSwitch::tallerThan);
  t.Field("onTall", &TallScreenSwitch::onTall);
  t.Field("offTall", &TallScreenSwitch::offTall);
  t.Field("views", &TallScreenSwitch::views);
}
