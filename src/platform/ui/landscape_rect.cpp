#include "platform/ui/landscape_rect.h"

using grocer::LandscapeRect;

GROCER_COMPONENT(LandscapeRect, t) {
  LandscapeRect::AddFields(t);
  t.Field("scale", &LandscapeRect::scale);
}
