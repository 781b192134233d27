#include "quests/quest_manager.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>
#include <nlohmann/json.hpp>

#include "core/saved_keys.h"
#include "expansion/buy_trigger.h"
#include "platform/analytics.h"
#include "platform/audio/audio_source.h"
#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/haptics.h"
#include "platform/input.h"
#include "platform/player_prefs.h"
#include "platform/render/camera_brain.h"
#include "platform/render/virtual_camera.h"
#include "platform/scene.h"
#include "platform/transform_tweens.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "quests/event_quests.h"
#include "quests/target_quest.h"
#include "quests/virtual_arrow.h"
#include "ui/store_pause.h"
#include "ui/ui_manager.h"

namespace grocer {

int SavedCount(float targetValue) {
  if (!(targetValue > 0)) return 0;  // also not a number
  // The int maximum becomes 2147483648 as a float, one more than an int holds, so an equal value
  // must be caught here as well; the cast below would be undefined for it. A value of 7.9 passes
  // both tests and gives 7.
  if (targetValue >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(targetValue);
}

std::string QuestCounterText(float targetValue, const std::string& targetText) {
  return std::to_string(SavedCount(targetValue)) + " / " + targetText;
}

glm::vec3 FlyToFollowOffset(const glm::vec3& current, const glm::vec3& base, const glm::vec3& globalOffset) {
  // The squared length is compared, so an offset shorter than 0.00001 counts as zero. From a base
  // of (0, 5, 0), two records with (1, 0, 0) lead to (2, 5, 0), and a following zero record
  // returns to (0, 5, 0).
  if (glm::dot(globalOffset, globalOffset) < 1e-10f) return base;
  return current + globalOffset;
}

// ---- Saved progress -------------------------------------------------------------------------

int QuestManager::QuestLevel() const { return PlayerPrefs::GetInt(SavedKeys::QuestLevel, 0); }
// The questLevel field is a mirror: the methods here decide by QuestLevel(), so assigning the
// field alone does not move the sequence.
void QuestManager::SetQuestLevel(int value) {
  PlayerPrefs::SetInt(SavedKeys::QuestLevel, value);
  questLevel = value;
}
float QuestManager::TargetValue() const { return PlayerPrefs::GetFloat(SavedKeys::TargetValue, 0); }
void QuestManager::SetTargetValue(float value) {
  PlayerPrefs::SetFloat(SavedKeys::TargetValue, value);
  targetValue = value;
}

// The pointer leads into questLists and goes stale if that vector is resized. It also keeps naming
// the old record after SetQuestLevel, so callers look it up again.
QuestList* QuestManager::CurrentRecord() {
  const int level = QuestLevel();
  if (level < 0 || level >= static_cast<int>(questLists.size())) return nullptr;
  return &questLists[static_cast<size_t>(level)];
}

// An empty list is free play from level 0. A negative level is not free play, although
// CurrentRecord returns null for it too.
bool QuestManager::FreePlay() const { return QuestLevel() >= static_cast<int>(questLists.size()); }

// ---- Start-up -------------------------------------------------------------------------------

void QuestManager::Start() {
  Analytics::Send(Analytics::kMainMenuLoaded);
  if (!source) source = GetComponent<AudioSource>();
  // A damaged save can hold a negative index; the sequence then starts from its first quest.
  if (QuestLevel() < 0) SetQuestLevel(0);
  questLevel = QuestLevel();
  targetValue = TargetValue();
  Tweens::DelayedCall(kStartDelay, [this] { Begin(); }).SetLink(*this);
}

void QuestManager::Begin() {
  Analytics::Send(Analytics::kGameplayStarted);
  StartEndAction(true);
  if (shineEffect) {
    // The whole panel glows up and down: a fill sweeping across drew a hard seam where the tint
    // changed.
    Ref<Image> shine = shineEffect;
    const Color glow = shine->color;
    shine->SetFillAmount(1);
    shine_ = Tweens::Value(0.0f, 1.0f, 1,
                           [shine, glow](float v) {
                             if (!shine) return;
                             Color c = glow;
                             c.a = glow.a * std::sin(v * 3.14159265f);
                             shine->SetColor(c);
                           })
                 .SetLoops(-1, LoopType::Restart)
                 .SetLink(*this);
  }
  if (questCam) baseCamOffset = questCam->followOffset;
  SetQuest(true);
  ShowCounter();
  ShowPanel();
  QuestList* record = CurrentRecord();
  if (!record || !record->targetQuest) return;
  StartTargetValue();
  // A count saved at its target (or past it) completes the quest now instead of at the next event.
  TargetQuest& step = *record->targetQuest;
  if (step.active && step.GoalMet()) step.ReportCompletion();
}

// ---- The steps of start-up and completion ---------------------------------------------------

void QuestManager::SetQuest(bool start) {
  // At start-up the objects, text and step are set at once, and only the marker and camera wait.
  // After a completion only the text changes now; the rest is left to ActivateAfterCompletion.
  if (start) {
    SetUnlockArea();
    SetText();
    Tweens::DelayedCall(kStartDelay, [this] {
      YMovementArrow();
      CameraControl();
    }, true).SetLink(*this);
    SetTargetQuest();
    return;
  }
  SetText();
  // The level has already moved on, so the index serves as the one-based number of the finished
  // quest: completing index 0 sends 1.
  Analytics::Send(Analytics::kLevelCompleted, {{"level", QuestLevel()}});
  QuestList* record = CurrentRecord();
  // Past the last record the wait is the default of QuestList, 1.25 seconds. A negative
  // enterCamTime counts as 0.
  const float wait = std::max(0.0f, record ? record->enterCamTime : QuestList{}.enterCamTime);
  Tweens::DelayedCall(wait, [this] { ActivateAfterCompletion(); }).SetLink(*this);
}

// Works on the record that is current when it runs, not on the one current when it was scheduled;
// a skip during the wait makes the two differ.
void QuestManager::ActivateAfterCompletion() {
  if (uiInfo) {
    pulse_.Kill(true);  // a pulse still running ends at its start size, so pulses never add up
    pulse_ = Tweens::Scale(*uiInfo, 1.25f, 0.25f).SetLoops(2, LoopType::Yoyo);
  }
  // The quest's objects are switched on before the camera turns to the goal and the step is
  // activated, as either may depend on them.
  SetUnlockArea();
  CameraControl();
  SetTargetQuest();
}

void QuestManager::SetTargetQuest() {
  YMovementArrow();
  // Level, record and step are read before the step is activated, so the analytics and the
  // disabling below stay with this quest even if a completion changes the saved level in between.
  const int level = QuestLevel();
  QuestList* record = CurrentRecord();
  TargetQuest* current = record ? record->targetQuest.Get() : nullptr;
  if (current) {
    current->ActiveAction();
    // A goal met before its quest began (a zone bought early, shelves already open) completes now:
    // its event will not come again.
    if (current->active && current->GoalMet()) current->ReportCompletion();
  }
  if (record) Analytics::Send(Analytics::kLevelStarted, {{"level", level + 1}});
  const int previous = level - 1;
  if (previous >= 0 && previous < static_cast<int>(questLists.size())) {
    TargetQuest* finished = questLists[static_cast<size_t>(previous)].targetQuest.Get();
    // Two neighbouring records may share one step. Disabling it as the finished one would then
    // switch off the step activated a few lines above.
    if (finished && finished != current) finished->DisableAction();
  }
}

void QuestManager::StartEndAction(bool start) {
  if (start) {
    // After a restart only the current quest's start actions run again; those of earlier quests
    // are not replayed.
    if (QuestList* record = CurrentRecord()) record->onMissionStart.Invoke();
    return;
  }
  RunActions(QuestLevel(), false);
}

// The start actions of quest `level`, then (after a completion) the end actions of the one before.
void QuestManager::RunActions(int level, bool start) {
  const int count = static_cast<int>(questLists.size());
  if (level >= 0 && level < count) questLists[static_cast<size_t>(level)].onMissionStart.Invoke();
  // The two bounds are tested apart because the last completion has no next quest: with 5 records
  // and level 5, no start actions run but the end actions of record 4 do.
  if (!start && level > 0 && level - 1 < count) questLists[static_cast<size_t>(level - 1)].onMissionEnd.Invoke();
}

void QuestManager::SetText() {
  if (!infoText) return;
  QuestList* record = CurrentRecord();
  infoText->SetText(record ? record->questInfo : "");
}

void QuestManager::SetUnlockArea() {
  const int level = QuestLevel();
  // Records are applied in list order, so the last one naming an object decides. At level 2, an
  // object listed in records 1 and 4 is switched on and then off again. In free play the level is
  // past each index, so all listed objects are on.
  for (size_t i = 0; i < questLists.size(); ++i)
    for (const Ref<GameObject>& object : questLists[i].unlockArea)
      if (object) object->SetActive(static_cast<int>(i) <= level);
}

void QuestManager::YMovementArrow() {
  if (!yArrow) return;
  // This method runs more than once per quest, at start-up for example from SetTargetQuest and
  // again from the delayed call. Ending the old bob first keeps two endless tweens from moving the
  // marker together.
  Tweens::Kill(yArrow->gameObject());
  QuestList* record = CurrentRecord();
  if (!record || !record->haveYArrow || !record->targetCamPos) {
    yArrow->gameObject().SetActive(false);
    return;
  }
  yArrow->gameObject().SetActive(true);
  // The position must be set before the bob is created, because the relative move starts from
  // wherever the marker stands.
  yArrow->SetPosition(record->targetCamPos->position() + glm::vec3(0, record->yArrowOffset, 0));
  Tweens::MoveY(*yArrow, kMarkerBob, kMarkerBobSeconds)
      .SetRelative()
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Yoyo);
}

// ---- The camera fly-to ----------------------------------------------------------------------

void QuestManager::CameraControl() {
  QuestList* record = CurrentRecord();
  if (!record || !record->haveCam || !questCam) return;
  StorePause::TakeControls(PauseHolder::FlyTo, true);
  flying_ = true;
  questCam->Follow(record->targetCamPos.Get());
  questCam->SetFollowOffset(FlyToFollowOffset(questCam->followOffset, baseCamOffset, record->globalOffset));
  questCam->SetCameraOffset({0, 0, record->camOffset});
  questCam->SetActive(true);
  if (CameraBrain* brain = CameraBrain::main()) brain->SetDefaultBlend(CameraBlendStyle::EaseInOut, kCamBlendSeconds);
  flyTo_.Kill();
  const float hold = std::max(0.0f, record->addCamWaitTime) + kCamHoldSeconds;
  flyTo_ = Tweens::DelayedCall(hold, [this] { EndFlyTo(); }).SetLink(*this);
}

void QuestManager::EndFlyTo() {
  flyTo_.Kill();
  if (!flying_) return;
  flying_ = false;
  if (questCam) questCam->SetActive(false);
  StorePause::TakeControls(PauseHolder::FlyTo, false);
}

void QuestManager::InterruptFlyTo() { EndFlyTo(); }

// Whatever stops the manager (a scene change, the HUD switched off) must not leave the player
// frozen behind a fly-to that will never end.
void QuestManager::OnDisable() { EndFlyTo(); }
void QuestManager::OnDestroy() { EndFlyTo(); }

// ---- Completion -----------------------------------------------------------------------------

CanvasGroup* QuestManager::PanelGroup() const {
  UIManager* ui = UIManager::Instance();
  return ui && ui->missionPanel ? ui->missionPanel->GetComponent<CanvasGroup>() : nullptr;
}

Transform* QuestManager::PanelTransform() const {
  UIManager* ui = UIManager::Instance();
  return ui && ui->missionPanel ? &ui->missionPanel->transform() : nullptr;
}

void QuestManager::NextQuest() {
  const int finished = QuestLevel();
  if (finished < 0 || finished >= static_cast<int>(questLists.size())) return;  // free play
  // The finished step stops listening now: a second event in the same frame, or an event after a
  // skip, must not advance the sequence again before the next step takes over.
  if (TargetQuest* step = questLists[static_cast<size_t>(finished)].targetQuest.Get()) step->DisableAction();
  // From here CurrentRecord is the next quest, or null after the last, although its step is not
  // activated until the tick and enterCamTime have passed: 0.25 + 1.25 = 1.5 seconds by default.
  SetQuestLevel(finished + 1);
  if (yArrow && yArrow->gameObject().activeSelf()) {
    Tweens::Kill(yArrow->gameObject());
    yArrow->gameObject().SetActive(false);
  }
  Transform* panel = PanelTransform();
  // The scale tween below is relative to the size it starts from, so the panel is put back to 1
  // first.
  if (panel) panel->SetLocalScale(glm::vec3(1));
  if (sequence.IsActive()) {
    // Brought to its end at once; the start and end actions it had not run yet still run, so a
    // quick skip never loses what a quest switches on.
    const bool pending = actionsPending_;
    const int pendingLevel = actionsLevel_;
    actionsPending_ = false;
    sequence.Complete();
    // Skipping twice quickly from quest 2: the first animation still owes level 3, so the start
    // actions of 3 and the end actions of 2 run here. The new animation later runs the start of 4
    // and the end of 3.
    if (pending) RunActions(pendingLevel, false);
  }

  const int level = finished + 1;
  actionsPending_ = true;
  actionsLevel_ = level;
  Sequence animation = Tweens::CreateSequence();
  if (tickUI) {
    Ref<CanvasGroup> tick = tickUI;
    animation.Append(Tweens::To([tick] { return tick ? tick->alpha : 1.0f; },
                                [tick](float a) {
                                  if (tick) tick->SetAlpha(a);
                                },
                                1, kTickSeconds));
  } else {
    animation.AppendInterval(kTickSeconds);
  }
  // The level is captured by value, so the actions belong to this completion. SetQuest(false)
  // already writes the new text, but the label is disabled until FinishCompletion has faded the
  // panel out.
  animation.AppendCallback([this, level] {
    actionsPending_ = false;
    SetQuest(false);
    if (infoText) infoText->SetEnabled(false);
    RunActions(level, false);
  });
  animation.AppendCallback([this] {
    // This is already the next quest's record, so its own nextQuestSound decides. After the last
    // quest there is no record and the sound plays.
    QuestList* record = CurrentRecord();
    if (source && (!record || record->nextQuestSound)) source->Play();
    Haptics::Play(HapticPulse::Heavy);
  });
  if (panel) {
    animation.Append(Tweens::ShakeRotation(*panel, kShakeSeconds, 25, 10, 45, true));
    animation.Join(Tweens::Scale(*panel, 0.25f, kShakeSeconds).SetRelative().SetLoops(2, LoopType::Yoyo));
  } else {
    // Matches the branch above, where the scale tween runs twice for kShakeSeconds, so the
    // sequence lasts equally long without a panel.
    animation.AppendInterval(2 * kShakeSeconds);
  }
  animation.OnComplete([this] { FinishCompletion(); });
  animation.SetLink(*this);
  sequence = animation;
}

void QuestManager::FinishCompletion() {
  auto reset = [this] {
    // The 0 remains only for a quest without a counter; otherwise UpdateCountText replaces it with
    // the step's own number. This runs about 0.9 seconds after the new text was set, so with a
    // shorter enterCamTime the step may already be counting, and that count is kept.
    SetTargetValue(0);
    UpdateCountText();
    ShowCounter();
    if (infoText) infoText->SetEnabled(true);
    if (CanvasGroup* group = PanelGroup()) group->SetAlpha(1);
    if (tickUI) tickUI->SetAlpha(0);
    ShowPanel();
  };
  CanvasGroup* group = PanelGroup();
  if (!group) {
    // Without a group to fade, the reset still comes after the same 0.15 + 0.25 = 0.4 seconds.
    Tweens::DelayedCall(kPanelFadeSeconds + kPanelHiddenSeconds, reset).SetLink(*this);
    return;
  }
  Ref<CanvasGroup> fading = group;
  Tweens::To([fading] { return fading ? fading->alpha : 0.0f; },
             [fading](float a) {
               if (fading) fading->SetAlpha(a);
             },
             0, kPanelFadeSeconds)
      .OnComplete([this, reset] { Tweens::DelayedCall(kPanelHiddenSeconds, reset).SetLink(*this); })
      .SetLink(*this);
}

// ---- The counter ----------------------------------------------------------------------------

void QuestManager::SetCounterText(const std::string& text) {
  if (!targetValueUI) return;
  auto labels = targetValueUI->GetComponentsInChildren<Text>(true);
  if (!labels.empty()) labels.front()->SetText(text);
}

void QuestManager::UpdateCountText() {
  QuestList* record = CurrentRecord();
  if (!record || !record->targetQuest || !record->targetQuest->HasCounter()) return;
  TargetQuest& step = *record->targetQuest;
  // The count goes from the step into the save, and the label is then built from the saved value.
  SetTargetValue(static_cast<float>(step.CurrentNumber()));
  SetCounterText(QuestCounterText(TargetValue(), step.TargetNumberText()));
}

void QuestManager::StartTargetValue() {
  QuestList* record = CurrentRecord();
  if (!record || !record->targetQuest || !record->targetQuest->HasCounter()) return;
  TargetQuest& step = *record->targetQuest;
  // The opposite direction to UpdateCountText: the saved count is handed to the step. Calling
  // UpdateCountText first at start-up would overwrite the saved count with the step's unrestored
  // one.
  step.RestoreCount(SavedCount(TargetValue()));
  SetCounterText(QuestCounterText(TargetValue(), step.TargetNumberText()));
}

void QuestManager::ShowCounter() {
  if (!targetValueUI) return;
  QuestList* record = CurrentRecord();
  // Visibility follows the record's flag and not HasCounter, so a step can count and save while
  // its counter is hidden.
  targetValueUI->SetActive(record && record->haveTargetValue);
}

// Free play has nothing to show.
void QuestManager::ShowPanel() {
  UIManager* ui = UIManager::Instance();
  if (ui && ui->missionPanel) ui->missionPanel->SetActive(!FreePlay());
}

// ---- Developer key --------------------------------------------------------------------------

void QuestManager::NextButton() {
  QuestList* record = CurrentRecord();
  if (!record) return;
  // Taken before NextQuest, after which CurrentRecord no longer leads to the skipped quest.
  Ref<TargetQuest> skipped = record->targetQuest;
  NextQuest();
  // Skipping index 0 buys nothing: the level is then 1, and 1 - 1 is below 1. From index 1 on the
  // purchase follows.
  if (QuestLevel() - 1 < 1 || !skipped) return;
  for (const auto& component : skipped->gameObject().components())
    if (auto* buyable = dynamic_cast<IBuyable*>(component.get())) {
      // Only the first buyable component on the step's object is bought, and the zone purchase
      // below is then left out.
      buyable->Buy();
      return;
    }
  // Our purchase steps sit apart from their zones: the skipped zone is bought as if paid, so the
  // quests after it find the store they expect.
  if (auto* purchase = dynamic_cast<UnlockShelfQuest*>(skipped.Get()))
    if (purchase->buyTrigger) purchase->buyTrigger->UnlockArea();
}

void QuestManager::Update() {
  if (Input::GetKeyDown(Key::RightArrow)) NextButton();
}

// ---- State ----------------------------------------------------------------------------------

nlohmann::json QuestManager::QuestState() const {
  nlohmann::json state = {{"level", QuestLevel()}, {"freePlay", FreePlay()}, {"flying", flying_}};
  // In free play the state ends here with level, freePlay and flying alone.
  const int level = QuestLevel();
  if (level < 0 || level >= static_cast<int>(questLists.size())) return state;
  const QuestList& record = questLists[static_cast<size_t>(level)];
  state["text"] = record.questInfo;
  if (record.targetCamPos) {
    state["target"] = record.targetCamPos->Path();
    glm::vec3 p = record.targetCamPos->position();
    state["targetPosition"] = {p.x, p.y, p.z};
  }
  if (record.targetQuest) {
    state["step"] = record.targetQuest->gameObject().transform().Path();
    // typeid on the dereferenced step gives its concrete class, so the name is that of the derived
    // quest; a class without a registry entry leaves "kind" out.
    if (const ComponentType* kind = ComponentRegistry::Instance().FindByType(typeid(*record.targetQuest)))
      state["kind"] = kind->name;
    state["stepActive"] = record.targetQuest->active;
  }
  if (record.haveTargetValue && record.targetQuest && record.targetQuest->HasCounter())
    state["counter"] = QuestCounterText(TargetValue(), record.targetQuest->TargetNumberText());
  return state;
}

void QuestManager::Describe(nlohmann::json& out) const { out["quest"] = QuestState(); }

}  // namespace grocer

using grocer::QuestManager;
GROCER_COMPONENT(QuestManager, t) {
  t.Field("virtualArrow", &QuestManager::virtualArrow);
  t.Field("infoText", &QuestManager::infoText);
  t.Field("questLists", &QuestManager::questLists);
  t.Field("player", &QuestManager::player);
  t.Field("yArrow", &QuestManager::yArrow);
  t.Field("mainCam", &QuestManager::mainCam);
  t.Field("questCam", &QuestManager::questCam);
  t.Field("uiInfo", &QuestManager::uiInfo);
  t.Field("shineEffect", &QuestManager::shineEffect);
  t.Field("targetValueUI", &QuestManager::targetValueUI);
  t.Field("tickUI", &QuestManager::tickUI);
  t.Field("source", &QuestManager::source);
  t.Method("NextQuest", &QuestManager::NextQuest);
  t.Method("NextButton", &QuestManager::NextButton);
  t.Method("InterruptFlyTo", &QuestManager::InterruptFlyTo);
}
