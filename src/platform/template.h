// Template: a named object description from a scene file (a prefab). Instantiate builds a live
// copy of it; references inside a template point into the copy.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/template_ref.h"

namespace grocer {

struct Template {
  std::string name;
  std::string file;  ///< the scene file that declared it, for error messages
  nlohmann::json description;
};

}  // namespace grocer
