// TargetQuest: the base of every quest step. A step is passive until the quest manager activates
// it; then it listens to one kind of game event (a sale, a refill, a purchase...) and, when its
// goal is met, reports completion once. Counting steps also feed the mission panel's counter.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/event.h"

namespace grocer {

class TargetQuest : public Component {
 public:
  bool active = false;  ///< between activation and completion or deactivation

  // What is called when the step completes: the quest manager's advance, while active.
  virtual Event<>& QuesComp() { return quesComp_; }

  // Starts watching. Activating an active step changes nothing, so a second activation of the
  // same record (two quick completions) neither listens twice nor advances twice.
  void ActiveAction();
  // Stops watching; nothing the step hears afterwards counts.
  void DisableAction();
  // Calls the quest manager's NextQuest.
  void CompLevel();
  // Completion: the listeners of QuesComp run once, and only while the step is active.
  void ReportCompletion();

  // The mission panel's counter, for the kinds that count (the others show none).
  virtual bool HasCounter() const { return false; }
  virtual int CurrentNumber() { return 0; }          ///< what TargetValue saves
  virtual std::string TargetNumberText() const { return ""; }
  virtual void RestoreCount(int /*count*/) {}        ///< from TargetValue after a restart
  // The goal is already met (a restored count at its target, a zone bought before its quest):
  // the quest manager completes such a step as it activates it.
  virtual bool GoalMet() { return false; }

  void Describe(nlohmann::json& out) const override;

 protected:
  // The kind's own listening, after the base work of activation and before that of deactivation.
  virtual void Subscribe() {}
  virtual void Unsubscribe() {}
  // The single-event kinds: completion on each raise of `notification`.
  void Listen(Event<>& notification) { notification.Add(this, &TargetQuest::ReportCompletion); }
  void StopListening(Event<>& notification) { notification.Remove(this, &TargetQuest::ReportCompletion); }

 private:
  bool subscribed_ = false;
  Event<> quesComp_;
};

// A counting kind's shared steps: the counter follows every event, then the goal is tested.
void CountChanged(TargetQuest& step);

}  // namespace grocer
