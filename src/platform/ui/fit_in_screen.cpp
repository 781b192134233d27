#include "platform/ui/fit_in_screen.h"

#include "platform/component_type.h"

using grocer::FitInScreen;

GROCER_COMPONENT(FitInScreen, t) { t.Field("margin", &FitInScreen::margin); }
