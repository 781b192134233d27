// The windowed run: opens the game window and plays the loaded scene frame by frame (events,
// engine frame, render, swap) until the game quits, or until the run's length (--seconds,
// --frames) is reached or its script has played, as a headless run does. The game pauses while
// the window is away, F12 saves a screenshot into the pictures folder, and the log also goes to
// grocer.log in the state folder.
#pragma once

#include <iosfwd>
#include <string>

#include "app/app_options.h"

namespace grocer {

// Returns 0 when the run ended, 1 when the window could not open or the script failed.
// `scriptText` is the --script file's text, read before the scene loaded.
int RunWindowed(const AppOptions& options, const std::string& scriptText, std::ostream& out, std::ostream& err);

}  // namespace grocer
