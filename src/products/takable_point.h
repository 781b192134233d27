// TakablePoint: a place on the store floor where a timed pickup may appear. It is free or taken
// by one pickup, saved under "Empty" + its name (1 = taken), and frees itself at every start, so
// no pickup outlives a restart.
#pragma once

#include <string>

#include "platform/component.h"

namespace grocer {

class TakablePoint : public Component {
 public:
  bool isEmptyVisual = true;  ///< mirror of the state, for the inspector and the dump

  bool IsEmpty();             ///< free; reading refreshes isEmptyVisual
  void SetIsEmpty(bool empty);
  std::string Key() const;

  void Awake() override;
  void Describe(nlohmann::json& out) const override;
};

}  // namespace grocer
