// PooledEffect: a pooled particle effect (the dust puff of a landing stage piece) that goes back
// to its pool by switching itself off once its particles have played out.
#pragma once

#include "platform/component.h"

namespace grocer {

class PooledEffect : public Component {
 public:
  void Update() override;
};

}  // namespace grocer
