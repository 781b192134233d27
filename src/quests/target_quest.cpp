/*
 * Switches a quest step between passive and watching: activation ties CompLevel to the step's
 * completion event and starts the kind's own listening, and completion raises that event, which
 * moves the quest manager on.
 */
#include "quests/target_quest.h"

#include <nlohmann/json.hpp>

#include "platform/component_type.h"
#include "quests/quest_manager.h"

namespace grocer {

void TargetQuest::ActiveAction() {
  if (subscribed_) return;
  subscribed_ = true;
  QuesComp().Add(this, &TargetQuest::CompLevel);
  active = true;
  Subscribe();
}

void TargetQuest::DisableAction() {
  active = false;
  // Completion clears active but leaves subscribed_ set, so a step that has already completed
  // still gets its listeners removed here.
  if (!subscribed_) return;
  subscribed_ = false;
  Unsubscribe();
  QuesComp().Remove(this, &TargetQuest::CompLevel);
}

void TargetQuest::CompLevel() {
  if (QuestManager* quests = QuestManager::Instance()) quests->NextQuest();
}

void TargetQuest::ReportCompletion() {
  if (!active) return;
  // Cleared before the listeners run, so a report raised from inside them stops at the check
  // above.
  active = false;
  QuesComp().Invoke();
}

void CountChanged(TargetQuest& step) {
  if (QuestManager* quests = QuestManager::Instance()) quests->UpdateCountText();
  if (step.GoalMet()) step.ReportCompletion();
}

void TargetQuest::Describe(nlohmann::json& out) const { out["questStep"] = {{"active", active}}; }

}  // namespace grocer

using grocer::TargetQuest;
GROCER_COMPONENT(TargetQuest, t) {
  t.Field("active", &TargetQuest::active);
  t.Method("ActiveAction", &TargetQuest::ActiveAction);
  t.Method("DisableAction", &TargetQuest::DisableAction);
}
