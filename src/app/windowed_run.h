// The windowed run: opens the game window and plays the loaded scene frame by frame (events,
// engine frame, render, swap) until the game quits.
#pragma once

#include "app/app_options.h"

namespace grocer {

// Returns 0 when the player quit, 1 when the window could not open.
int RunWindowed(const AppOptions& options);

}  // namespace grocer
