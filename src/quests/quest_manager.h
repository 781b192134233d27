// QuestManager: the guided sequence of the early game. It keeps the current quest's index and
// counter in the save, shows the quest's text and progress in the HUD's mission panel, marks the
// goal with a bobbing marker, flies the camera to it where the quest asks (holding the player
// still), and on each completion plays the panel's tick-and-shake, runs the records' start and
// end actions and activates the next quest's step. Past the last record the store is in free
// play: no step, no panel.
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "platform/ref.h"
#include "platform/tween.h"
#include "quests/quest_list.h"

namespace grocer {

class AudioSource;
class CanvasGroup;
class Image;
class Text;
class VirtualArrow;
class VirtualCamera;

// The saved counter as a whole count, truncated; a damaged value (not a number, negative, past
// int) reads as the nearest sound count.
int SavedCount(float targetValue);
// "3 / 10": the saved counter truncated to a whole number, then the target as shown.
std::string QuestCounterText(float targetValue, const std::string& targetText);
// The fly-to camera's follow offset for a record: the base for a zero globalOffset, else the
// current offset moved by it (so consecutive offsets add up until a zero one restores the base).
glm::vec3 FlyToFollowOffset(const glm::vec3& current, const glm::vec3& base, const glm::vec3& globalOffset);

class QuestManager : public Singleton<QuestManager> {
 public:
  static constexpr float kStartDelay = 0.1f;          ///< seconds after start-up before the quest begins
  static constexpr float kCamHoldSeconds = 2;         ///< fly-to length before the record's extra wait
  static constexpr float kCamBlendSeconds = 1;        ///< the glide to and from the goal
  static constexpr float kMarkerBob = 0.25f;          ///< world units the marker rises and falls
  static constexpr float kMarkerBobSeconds = 0.5f;    ///< one way
  static constexpr float kTickSeconds = 0.25f;        ///< the completion tick fading in
  static constexpr float kShakeSeconds = 0.25f;
  static constexpr float kPanelFadeSeconds = 0.15f;
  static constexpr float kPanelHiddenSeconds = 0.25f; ///< the panel stays hidden before the next text

  Ref<VirtualArrow> virtualArrow;  ///< kept for the scene
  Ref<Text> infoText;              ///< shows the current quest's text
  std::vector<QuestList> questLists;
  Ref<Transform> player;           ///< kept for the scene
  int questLevel = 0;              ///< copy of the last QuestLevel written
  float targetValue = 0;           ///< copy of the last TargetValue written
  Ref<Transform> yArrow;           ///< the floating marker over the goal
  Ref<VirtualCamera> mainCam;      ///< kept for the scene
  Ref<VirtualCamera> questCam;     ///< the fly-to camera; inactive except during a fly-to
  Ref<Transform> uiInfo;           ///< the info panel, pulsed as a new quest is activated
  Ref<Image> shineEffect;          ///< a highlight swept over the panel (its fill) without end
  Ref<GameObject> targetValueUI;   ///< the counter; its first text label below shows the count
  Ref<CanvasGroup> tickUI;         ///< the completion tick
  Ref<AudioSource> source;         ///< plays the completion sound; null: the manager's own

  // Saved progress: reading reads the store, writing stores and keeps a copy.
  int QuestLevel() const;
  void SetQuestLevel(int value);
  float TargetValue() const;
  void SetTargetValue(float value);

  // The record at QuestLevel, or null in free play.
  QuestList* CurrentRecord();
  bool FreePlay() const;
  bool Flying() const { return flying_; }

  void NextQuest();
  void UpdateCountText();
  void StartTargetValue();
  void SetQuest(bool start);
  void SetTargetQuest();
  void StartEndAction(bool start);
  void YMovementArrow();
  void CameraControl();
  void SetUnlockArea();
  void SetText();
  // Developer skip: completes the current quest and buys what it asked to buy.
  void NextButton();
  // Ends a running fly-to at once: the view goes back and the player can move again.
  void InterruptFlyTo();

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Describe(nlohmann::json& out) const override;  ///< "quest": see QuestState
  // The current quest for the state dump: level, text, goal path and position, the step and its
  // kind, the counter, free play.
  nlohmann::json QuestState() const;

 private:
  void Begin();
  void RunActions(int level, bool start);
  void ActivateAfterCompletion();
  void FinishCompletion();
  void ShowCounter();
  void SetCounterText(const std::string& text);
  void ShowPanel();
  void EndFlyTo();
  CanvasGroup* PanelGroup() const;
  Transform* PanelTransform() const;

  glm::vec3 baseCamOffset{0};
  Sequence sequence;
  Tween flyTo_;
  Tween shine_;
  Tween pulse_;  // the info panel's pulse as a quest is activated
  bool flying_ = false;
  bool actionsPending_ = false;       // the running animation has not yet run its actions
  int actionsLevel_ = 0;              // the quest those actions begin
};

}  // namespace grocer
