#include "ads/reward_obj.h"

#include "ads/rv_panel_control.h"
#include "core/saved_keys.h"
#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/time.h"
#include "platform/transform_tweens.h"

namespace grocer {

void RewardObj::Start() {
  Transform& part = rotObj ? *rotObj : transform();
  bob_ = Tweens::LocalMoveY(part, Random::Range(kBobMin, kBobMax), duration / 2)
             .SetRelative()
             .SetLoops(-1, LoopType::Yoyo)
             .SetLink(*this);
  spin_ = Tweens::LocalRotate(part, glm::vec3(0, 360, 0), duration)
              .SetRelative()
              .SetEase(Ease::Linear)
              .SetLoops(-1, LoopType::Incremental)
              .SetLink(*this);
}

// The free offer shows once; its key is made when it shows, so a restart offers the video.
static void ShowOnce(std::string_view firstKey, GameObject* freePanel, GameObject* videoPanel) {
  bool first = !PlayerPrefs::HasKey(firstKey);
  if (first) PlayerPrefs::SetInt(firstKey, 1);
  GameObject* panel = first ? freePanel : videoPanel;
  if (panel) panel->SetActive(true);
}

void RewardObj::ActiveObj() {
  RvPanelControl* panels = RvPanelControl::Instance();
  if (!panels) return;
  Time::timeScale = 0;
  if (skate) ShowOnce(SavedKeys::FirstSkate, panels->freeSkatePanel.Get(), panels->skateRvPanel.Get());
  else if (money) {
    if (panels->moneyRvPanel) panels->moneyRvPanel->SetActive(true);
  } else if (capacity) {
    ShowOnce(SavedKeys::FirstCapacity, panels->freeCapacityPanel.Get(), panels->capacityRvPanel.Get());
  }
}

}  // namespace grocer

using grocer::RewardObj;
GROCER_COMPONENT(RewardObj, t) {
  t.Field("skate", &RewardObj::skate);
  t.Field("money", &RewardObj::money);
  t.Field("capacity", &RewardObj::capacity);
  t.Field("duration", &RewardObj::duration);
  t.Field("rotObj", &RewardObj::rotObj);
  t.Method("ActiveObj", &RewardObj::ActiveObj);
}
