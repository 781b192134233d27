#include "products/product_order.h"

#include "platform/component_type.h"
#include "platform/transform_tweens.h"
#include "platform/ui/canvas_group.h"
#include "products/vehicle_product_manager.h"

namespace grocer {

void ProductOrder::Start() {
  for (auto& button : buttons)
    if (button) button->transform().SetLocalScale(glm::vec3(0));
}

void ProductOrder::OpenProducts() { StartRoutine(ScaleUp(true)); }

void ProductOrder::Order(ShelveType type) {
  if (VehicleProductManager* vehicle = VehicleProductManager::Instance()) vehicle->Order(type);
}

Routine ProductOrder::ScaleUp(bool active) {
  // A copy: the list may change while the board animates.
  std::vector<Ref<GameObject>> list = buttons;
  const float scale = active ? targetScale : 0.0f;
  const float alpha = active ? 1.0f : 0.0f;
  for (auto& button : list) {
    if (button) {
      Tweens::Scale(button->transform(), scale, kGrowSeconds);
      if (CanvasGroup* group = button->GetComponent<CanvasGroup>()) {
        // The tween's callbacks run after this pass, so they hold a Ref and check it in case the
        // button is destroyed midway.
        Ref<CanvasGroup> g(group);
        // The group takes touches once its fade is over.
        Tweens::To([g] { return g ? g->alpha : 0.0f; }, [g](float a) { if (g) g->SetAlpha(a); }, alpha, kGrowSeconds)
            .SetTarget(*group)
            .OnComplete([g] { if (g) g->SetInteractable(true); });
      }
    }
    // An empty entry still takes its turn, leaving a gap in the rhythm.
    co_await Wait::Seconds(kStagger);
  }
}

}  // namespace grocer

using grocer::ProductOrder;
GROCER_COMPONENT(ProductOrder, t) {
  t.Field("buttons", &ProductOrder::buttons);
  t.Field("targetScale", &ProductOrder::targetScale);
  t.Method("OpenProducts", &ProductOrder::OpenProducts);
  t.Method("Order", &ProductOrder::Order);
}
