// TemplateRef: how components hold a template (a prefab of the scene file) without the JSON of
// its description; template.h has the whole template.
#pragma once

#include <memory>

namespace grocer {

struct Template;
using TemplateRef = std::shared_ptr<const Template>;

}  // namespace grocer
