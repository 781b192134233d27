// The application: reads the command line, opens the save folder, and runs the game in a window
// or headless.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace grocer {

// The exit status of a run that ended while its progress could not be saved (the disk stayed full
// or failing to the end): the save on disk is behind what was played.
constexpr int kExitSaveBehind = 3;

int RunApp(int argc, char** argv);
// The same, with the arguments after the program name and explicit output streams (tests).
int RunApp(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace grocer
