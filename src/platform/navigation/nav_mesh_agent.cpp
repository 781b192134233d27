#include "platform/navigation/nav_mesh_agent.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/navigation/nav_mesh_data.h"
#include "platform/navigation/navigation_world.h"

namespace grocer {

namespace {

constexpr float kTargetExtents[3] = {4, 8, 4};  // world units searched around a destination

glm::vec3 V(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

const dtCrowdAgent* NavMeshAgent::CrowdAgent() const {
  // Kept from placing: an agent holds a slot only in the crowd of the moment (a crowd is freed
  // only after every agent gave its slot up), and a crowd's slots stay where they are.
  return crowdIndex_ >= 0 ? crowdAgent_ : nullptr;
}

bool NavMeshAgent::isOnNavMesh() const {
  const dtCrowdAgent* ag = CrowdAgent();
  return ag && ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  if (!isOnNavMesh()) return false;
  if (hasTarget_ && target == destination_) return true;
  NavigationWorld& world = NavigationWorld::Instance();
  dtCrowd* crowd = world.crowd();
  dtPolyRef ref = 0;
  glm::vec3 nearest(0);
  world.activeData()->query()->findNearestPoly(&target.x, kTargetExtents, crowd->getFilter(filterSlot_), &ref,
                                               &nearest.x);
  if (!ref) return false;
  // Marked only here: asking again for the same destination (game code does every frame)
  // changes nothing, and must not make every agent work its distance out again.
  const NavigationWorld::ChangeMark changed;
  destination_ = target;
  goal_ = nearest;
  hasTarget_ = true;
  arrived_ = false;
  if (!isStopped) crowd->requestMoveTarget(crowdIndex_, ref, &nearest.x);
  return true;
}

void NavMeshAgent::ResetPath() {
  const NavigationWorld::ChangeMark changed;
  hasTarget_ = false;
  arrived_ = false;
  if (crowdIndex_ >= 0 && NavigationWorld::Instance().crowd())
    NavigationWorld::Instance().crowd()->resetMoveTarget(crowdIndex_);
}

bool NavMeshAgent::Warp(const glm::vec3& point) {
  const NavigationWorld::ChangeMark changed;
  NavigationWorld& world = NavigationWorld::Instance();
  if (crowdIndex_ >= 0 && world.crowd()) world.crowd()->removeAgent(crowdIndex_);
  crowdIndex_ = -1;
  transform().SetPosition(point);
  writtenVersion_ = 0;  // makes the world place it where it now stands
  world.BeforeCrowd();
  return isOnNavMesh();
}

bool NavMeshAgent::pathPending() const {
  const dtCrowdAgent* ag = CrowdAgent();
  if (!ag || !hasTarget_ || arrived_ || isStopped) return false;
  return PathRequested(*ag);
}

bool NavMeshAgent::PathRequested(const dtCrowdAgent& ag) {
  return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING || ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::hasPath() const { return hasTarget_ && !arrived_ && CrowdAgent() && !pathPending(); }

glm::vec3 NavMeshAgent::velocity() const {
  const dtCrowdAgent* ag = CrowdAgent();
  return ag ? V(ag->vel) : glm::vec3(0);
}

float NavMeshAgent::PathRemaining(const dtCrowdAgent& ag) {
  glm::vec3 at = V(ag.npos);
  float total = 0;
  for (int i = 0; i < ag.ncorners; ++i) {
    glm::vec3 corner = V(&ag.cornerVerts[i * 3]);
    total += glm::distance(at, corner);
    at = corner;
  }
  // The corners look a few turns ahead only; beyond them, count the straight line.
  if (ag.ncorners == 0 || !(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END))
    total += glm::distance(at, V(ag.corridor.getTarget()));
  return total;
}

float NavMeshAgent::remainingDistance() const {
  // Game code asks this of every walker several times a frame; between changes to the crowd
  // (and to isStopped, a field anyone may set) the same state gives the same distance.
  const uint64_t changes = NavigationWorld::Instance().changeCount();
  if (remainingKept_ && remainingAt_ == changes && remainingStopped_ == isStopped) return remaining_;
  remaining_ = MeasureRemaining();
  remainingAt_ = changes;
  remainingStopped_ = isStopped;
  remainingKept_ = true;
  return remaining_;
}

float NavMeshAgent::MeasureRemaining() const {
  if (!hasTarget_) return 0;
  const dtCrowdAgent* ag = CrowdAgent();
  if (!ag) return std::numeric_limits<float>::infinity();
  // The crowd agent is looked up once: game code asks this of every walker every frame.
  if (arrived_) return glm::distance(V(ag->npos), arrivedAt_);
  if (!isStopped && PathRequested(*ag)) return std::numeric_limits<float>::infinity();
  if (isStopped) return glm::distance(V(ag->npos), goal_);
  return PathRemaining(*ag);
}

std::vector<glm::vec3> NavMeshAgent::PathCorners() const {
  std::vector<glm::vec3> out;
  const dtCrowdAgent* ag = CrowdAgent();
  NavMeshData* data = NavigationWorld::Instance().activeData();
  if (!ag || !data || !hasPath()) return out;
  const int kMax = 64;
  float straight[kMax * 3];
  unsigned char flags[kMax];
  dtPolyRef refs[kMax];
  int count = 0;
  const dtPathCorridor& corridor = ag->corridor;
  data->query()->findStraightPath(ag->npos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(),
                                  straight, flags, refs, &count, kMax);
  for (int i = 0; i < count; ++i) out.push_back(V(&straight[i * 3]));
  return out;
}

void NavMeshAgent::OnEnable() {
  writtenVersion_ = 0;
  NavigationWorld::Instance().AddAgent(*this);
}

void NavMeshAgent::OnDisable() { NavigationWorld::Instance().RemoveAgent(*this); }

}  // namespace grocer

using namespace grocer;

GROCER_COMPONENT(NavMeshAgent, t) {
  t.Field("speed", &NavMeshAgent::speed);
  t.Field("acceleration", &NavMeshAgent::acceleration);
  t.Field("angularSpeed", &NavMeshAgent::angularSpeed);
  t.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
  t.Field("radius", &NavMeshAgent::radius);
  t.Field("height", &NavMeshAgent::height);
  t.Field("baseOffset", &NavMeshAgent::baseOffset);
  t.Field("updateRotation", &NavMeshAgent::updateRotation);
  t.Field("isStopped", &NavMeshAgent::isStopped);
  t.Field("areaMask", &NavMeshAgent::areaMask);
  t.Field("avoidWalkers", &NavMeshAgent::avoidWalkers);
  t.Method("ResetPath", &NavMeshAgent::ResetPath);
}
