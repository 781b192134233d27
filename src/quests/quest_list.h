// QuestList: one quest of the guided sequence as the designer writes it in the scene: its text,
// its goal on the map (marker, camera fly-to), the step that decides completion, the objects it
// brings into the store and the actions run when it begins and when it has been completed.
#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/field_names.h"
#include "platform/ref.h"
#include "platform/scene_event.h"

namespace grocer {

class GameObject;
class TargetQuest;
class Transform;

struct QuestList {
  std::string questInfo;             ///< the quest's text, shown as it stands
  std::string note;                  ///< the designer's remark; never shown
  bool haveCam = false;              ///< the quest starts with a camera fly-to
  Ref<Transform> targetCamPos;       ///< the goal: followed by the fly-to, marked by the marker
  float camOffset = 0;               ///< world units along the fly-to camera's own view
  glm::vec3 globalOffset{0};         ///< added to the fly-to's follow offset; zero restores the base
  float addCamWaitTime = 0;          ///< seconds the fly-to is held beyond the fixed 2
  float enterCamTime = 1.25f;        ///< seconds from the last completion to this quest's activation
  float yArrowOffset = 0;            ///< world units of the marker above the goal
  bool haveYArrow = false;           ///< the floating marker is shown
  Ref<TargetQuest> targetQuest;      ///< decides completion; none: the quest never completes
  bool haveTargetValue = false;      ///< the progress counter is shown
  std::vector<Ref<GameObject>> unlockArea;  ///< objects that exist only from this quest on
  SceneEvent onMissionStart;         ///< run when this quest begins
  SceneEvent onMissionEnd;           ///< run when this quest has been completed
  bool nextQuestSound = true;        ///< the completion sound plays as this quest begins
};

template <>
struct StructFields<QuestList> {
  template <class B>
  static void Describe(B& t) {
    t.Field("questInfo", &QuestList::questInfo);
    t.Field("note", &QuestList::note);
    t.Field("haveCam", &QuestList::haveCam);
    t.Field("targetCamPos", &QuestList::targetCamPos);
    t.Field("camOffset", &QuestList::camOffset);
    t.Field("globalOffset", &QuestList::globalOffset);
    t.Field("addCamWaitTime", &QuestList::addCamWaitTime);
    t.Field("enterCamTime", &QuestList::enterCamTime);
    t.Field("yArrowOffset", &QuestList::yArrowOffset);
    t.Field("haveYArrow", &QuestList::haveYArrow);
    t.Field("targetQuest", &QuestList::targetQuest);
    t.Field("haveTargetValue", &QuestList::haveTargetValue);
    t.Field("unlockArea", &QuestList::unlockArea);
    t.Field("onMissionStart", &QuestList::onMissionStart);
    t.Field("onMissionEnd", &QuestList::onMissionEnd);
    t.Field("nextQuestSound", &QuestList::nextQuestSound);
  }
};

}  // namespace grocer
