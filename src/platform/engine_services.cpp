#include "platform/engine_services.h"

#include <atomic>

namespace grocer {

size_t EngineServices::NextSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

void EngineServices::ResetAll() {
  // By index: a service's reset may make another service, which then joins the end.
  for (size_t i = 0; i < made_.size(); ++i) made_[i]->Reset();
}

}  // namespace grocer
