// StoreStage: one stage of the store's growth (Stage0 is the first shop). Its scene name is part
// of the saved keys of everything under it (purchase zones, money piles). It lists the pieces
// that go when the next stage opens, the pieces that drop in when it opens itself, and the
// invisible walls that bound the store while it is the current stage.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"

namespace grocer {

class StoreStage : public Component {
 public:
  std::vector<Ref<GameObject>> visualDisableObj;  ///< temporary pieces, removed when the next stage opens
  std::vector<Ref<GameObject>> comingObject;      ///< pieces that fly in when this stage opens
  Ref<GameObject> myInvisibleWalls;               ///< active only while this is the current stage

  // Hides every temporary piece (nothing in the game calls it; a scene event may).
  void DisableObject();
};

}  // namespace grocer
