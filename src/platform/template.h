// Template: a named object description from a scene file (a prefab). Instantiate builds a live
// copy of it; references inside a template point into the copy.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace grocer {

struct Template {
  std::string name;
  std::string file;  ///< the scene file that declared it, for error messages
  nlohmann::json description;
};

using TemplateRef = std::shared_ptr<const Template>;

}  // namespace grocer
