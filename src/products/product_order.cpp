#include "products/product_order.h"

#include "platform/component_type.h"
#include "products/motion.h"

namespace grocer {

void ProductOrder::Start() {
  for (auto& button : buttons)
    if (button) button->transform().SetLocalScale(glm::vec3(0));
}

void ProductOrder::OpenProducts() { StartRoutine(ScaleUp(true)); }

Routine ProductOrder::ScaleUp(bool active) {
  // A copy: the list may change while the board animates.
  std::vector<Ref<GameObject>> list = buttons;
  const float scale = active ? targetScale : 0.0f;
  for (auto& button : list) {
    if (button) {
      Ref<Transform> t(&button->transform());
      StartRoutine(motion::ScaleTo(t, glm::vec3(scale), motion::Options{kGrowSeconds}));
      Ref<GameObject> b = button;
      StartRoutine(motion::After(kGrowSeconds, [this, b, active] {
        if (b) SetGroup(*b.Get(), active ? 1.0f : 0.0f, true);
      }));
    }
    co_await Wait::Seconds(kStagger);
  }
}

// The interface's canvas groups are not in the game yet; the buttons show by their scale alone.
void ProductOrder::SetGroup(GameObject&, float, bool) {}

}  // namespace grocer

using grocer::ProductOrder;
GROCER_COMPONENT(ProductOrder, t) {
  t.Field("buttons", &ProductOrder::buttons);
  t.Field("targetScale", &ProductOrder::targetScale);
  t.Method("OpenProducts", &ProductOrder::OpenProducts);
}
