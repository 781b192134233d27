#include "app/app.h"

#include <iostream>

namespace grocer {

int RunApp(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunApp(args, std::cout, std::cerr);
}

int RunApp(const std::vector<std::string>&, std::ostream&, std::ostream&) { return 0; }

}  // namespace grocer
