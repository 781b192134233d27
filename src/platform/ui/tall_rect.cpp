#include "platform/ui/tall_rect.h"

using grocer::TallRect;

GROCER_COMPONENT(TallRect, t) {
  t.Field("tallerThan", &TallRect::tallerThan);
  TallRect::AddFields(t);
}
