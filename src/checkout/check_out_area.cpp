/*
 * Fills a zone by frame time while a collider stays in it and empties it when one leaves. At 1 the
 * shared base hides its image and hands over to the subclass, which switches the zone off and
 * opens what it guards.
 */
#include "checkout/check_out_area.h"

#include <algorithm>

#include "platform/component_type.h"
#include "platform/time.h"
#include "platform/ui/image.h"
#include "products/product_order.h"

namespace grocer {

void FillZone::SetFill(float value) {
  fill = value;
  if (filledImage) filledImage->SetFillAmount(std::min(value, 1.0f));
}

void FillZone::OnTriggerStay(Collider&) {
  // Filled() deactivates the zone, so this check keeps a later call from filling it and firing
  // again. At fillSpeed 0.5 a lone collider needs two seconds.
  if (!gameObject().activeInHierarchy()) return;
  SetFill(fill + Time::deltaTime * fillSpeed);
  if (fill < 1) return;
  if (buyImage) buyImage->SetActive(false);
  Filled();
}

void FillZone::OnTriggerExit(Collider&) { SetFill(0); }

void CheckOutArea::Filled() {
  if (myChectOutArea) myChectOutArea->SetActive(true);
  gameObject().SetActive(false);
}

void CallTrigger::Filled() {
  gameObject().SetActive(false);
  if (ProductOrder* board = ProductOrder::Instance()) board->OpenProducts();
}

}  // namespace grocer

using grocer::CallTrigger;
using grocer::CheckOutArea;
using grocer::FillZone;
GROCER_COMPONENT(FillZone, t) {
  t.Field("fillSpeed", &FillZone::fillSpeed);
  t.Field("filledImage", &FillZone::filledImage);
  t.Field("buyImage", &FillZone::buyImage);
}
GROCER_COMPONENT(CheckOutArea, t) {
  t.Inherit("FillZone");
  t.Field("myChectOutArea", &CheckOutArea::myChectOutArea);
}
GROCER_COMPONENT(CallTrigger, t) { t.Inherit("FillZone"); }
