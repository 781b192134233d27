/*
 * Forwards a component's identity, enabling and routines to its object, the scene and the shared
 * scheduler; all but stopping routines need gameObject_ to be set.
 */
#include "platform/component.h"

#include "platform/scene.h"

namespace grocer {

Component::~Component() = default;

const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(const std::string& t) const { return gameObject_->tag == t; }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Told only on a real change, and after the flag is stored, so the scene reads the new value.
  gameObject_->scene().OnComponentEnabledChanged(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // An inactive object cannot run routines; the routine is dropped unstarted.
  if (!gameObject_->activeInHierarchy() || destroyed_) return {};
  // Passing this as owner is what lets StopAllRoutines find the routine later.
  return RoutineScheduler::Instance().Start(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle& handle) {
  RoutineScheduler::Instance().Stop(handle.Lock());
  handle = {};
}

void Component::StopAllRoutines() { RoutineScheduler::Instance().StopAllOf(this); }

}  // namespace grocer
