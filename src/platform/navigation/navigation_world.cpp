#include "platform/navigation/navigation_world.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_data.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/navigation/nav_mesh_surface.h"

namespace grocer {

namespace {

constexpr float kPlaceExtents[3] = {2, 8, 2};  // world units searched around an agent put on the mesh
constexpr float kMaxAgentRadius = 1.0f;        // world units: sizes the crowd's neighbour grid
constexpr int kMinCrowdCapacity = 64;

unsigned short MaskFlags(int areaMask) { return static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu); }

dtCrowdAgentParams AgentParams(const NavMeshAgent& a, int filterSlot) {
  dtCrowdAgentParams p{};
  p.radius = std::max(a.radius, 0.01f);
  p.height = std::max(a.height, 0.01f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = std::max(a.speed, 0.0f);
  p.collisionQueryRange = p.radius * 12;
  p.pathOptimizationRange = p.radius * 30;
  p.separationWeight = 2;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = static_cast<unsigned char>(filterSlot);
  return p;
}

float WrapRadians(float a) {
  constexpr float kPi = 3.14159265f;
  while (a > kPi) a -= 2 * kPi;
  while (a < -kPi) a += 2 * kPi;
  return a;
}

}  // namespace

NavigationWorld& NavigationWorld::Instance() {
  static NavigationWorld& world = Engine::Services().Get<NavigationWorld>();
  return world;
}

NavigationWorld::~NavigationWorld() { dtFreeCrowd(crowd_); }

NavMeshData* NavigationWorld::activeData() const { return active_ ? active_->data() : nullptr; }

void NavigationWorld::Clear() {
  const ChangeMark changed;
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  for (NavMeshObstacle* o : obstacles_) {
    o->carved = 0;
    o->carvedIn = nullptr;
  }
  dtFreeCrowd(crowd_);
  crowd_ = nullptr;
  crowdMesh_ = nullptr;
  crowdCapacity_ = 0;
  active_ = nullptr;
  history_.clear();
  agents_.clear();
  obstacles_.clear();
  filterMasks_.clear();
}

int NavigationWorld::FilterSlot(int areaMask) {
  if (filterMasks_.empty()) filterMasks_.push_back(NavMesh::AllAreas);
  unsigned short flags = MaskFlags(areaMask);
  for (size_t i = 0; i < filterMasks_.size(); ++i)
    if (MaskFlags(filterMasks_[i]) == flags) return static_cast<int>(i);
  if (filterMasks_.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) return 0;
  filterMasks_.push_back(areaMask);
  int slot = static_cast<int>(filterMasks_.size() - 1);
  if (crowd_) crowd_->getEditableFilter(slot)->setIncludeFlags(flags);
  return slot;
}

const dtQueryFilter& NavigationWorld::Filter(int areaMask) {
  looseFilter_.setIncludeFlags(MaskFlags(areaMask));
  looseFilter_.setExcludeFlags(0);
  return looseFilter_;
}

void NavigationWorld::Activate(NavMeshSurface& surface) {
  if (!surface.hasNavMesh()) return;
  std::erase(history_, &surface);
  history_.push_back(&surface);
  if (active_ == &surface && crowdMesh_ == surface.data()) return;
  active_ = &surface;
  Rebind();
}

void NavigationWorld::Deactivate(NavMeshSurface& surface) {
  std::erase(history_, &surface);
  if (active_ != &surface) return;
  active_ = history_.empty() ? nullptr : history_.back();
  Rebind();
}

void NavigationWorld::MeshReplaced(NavMeshSurface& surface) {
  if (active_ == &surface) Rebind();
}

void NavigationWorld::Rebind() {
  const ChangeMark changed;
  // Off the old mesh: agents keep their destinations, obstacles their boxes.
  for (NavMeshAgent* a : agents_) a->crowdIndex_ = -1;
  for (NavMeshObstacle* o : obstacles_) {
    if (o->carved && o->carvedIn == crowdMesh_ && crowdMesh_) const_cast<NavMeshData*>(crowdMesh_)->RemoveObstacle(o->carved);
    o->carved = 0;
    o->carvedIn = nullptr;
  }
  dtFreeCrowd(crowd_);
  crowd_ = nullptr;
  NavMeshData* data = activeData();
  crowdMesh_ = data;
  if (!data) return;

  // A crowd on the new mesh, large enough for every agent.
  int capacity = std::max(kMinCrowdCapacity, crowdCapacity_);
  while (capacity < static_cast<int>(agents_.size()) + 1) capacity *= 2;
  crowdCapacity_ = capacity;
  crowd_ = dtAllocCrowd();
  if (!crowd_ || !crowd_->init(capacity, kMaxAgentRadius, data->navMesh())) {
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    return;
  }
  // Shoppers only need to step round each other: a medium sampling of avoidance velocities costs
  // about half the default one and still keeps queues and aisles moving.
  dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(0);
  avoidance.adaptiveDepth = 3;
  crowd_->setObstacleAvoidanceParams(0, &avoidance);
  if (filterMasks_.empty()) filterMasks_.push_back(NavMesh::AllAreas);
  for (size_t i = 0; i < filterMasks_.size(); ++i)
    crowd_->getEditableFilter(static_cast<int>(i))->setIncludeFlags(MaskFlags(filterMasks_[i]));

  // Carving first, so agents are placed on the mesh as it will be.
  BeforeCrowd();
  for (NavMeshAgent* a : std::vector<NavMeshAgent*>(agents_)) PlaceAgent(*a);
}

void NavigationWorld::PlaceAgent(NavMeshAgent& agent) {
  const ChangeMark changed;
  if (!crowd_ || agent.crowdIndex_ >= 0) return;
  NavMeshData* data = activeData();
  agent.filterSlot_ = FilterSlot(agent.areaMask);
  const dtQueryFilter* filter = crowd_->getFilter(agent.filterSlot_);
  Transform& t = agent.transform();
  glm::vec3 pos = t.position() - glm::vec3(0, agent.baseOffset, 0);
  dtPolyRef ref = 0;
  glm::vec3 nearest(0);
  data->query()->findNearestPoly(&pos.x, kPlaceExtents, filter, &ref, &nearest.x);
  if (!ref) {
    agent.writtenVersion_ = t.Version();  // off the mesh: tried again when it moves or the mesh changes
    return;
  }
  dtCrowdAgentParams params = AgentParams(agent, agent.filterSlot_);
  int index = crowd_->addAgent(&nearest.x, &params);
  if (index < 0) {
    // The crowd is full: a larger one takes everybody over.
    crowdCapacity_ *= 2;
    Rebind();
    return;
  }
  agent.crowdIndex_ = index;
  agent.crowdAgent_ = crowd_->getAgent(index);
  agent.appliedParams_[0] = agent.speed;
  agent.appliedParams_[1] = agent.acceleration;
  agent.appliedParams_[2] = agent.radius;
  agent.appliedParams_[3] = agent.height;
  agent.appliedParams_[4] = static_cast<float>(agent.areaMask);
  agent.appliedStopped_ = agent.isStopped;
  agent.written_ = nearest + glm::vec3(0, agent.baseOffset, 0);
  t.SetPosition(agent.written_);
  agent.writtenVersion_ = t.Version();
  if (agent.hasTarget_ && !agent.arrived_ && !agent.isStopped) {
    dtPolyRef targetRef = 0;
    glm::vec3 target(0);
    data->query()->findNearestPoly(&agent.destination_.x, kPlaceExtents, filter, &targetRef, &target.x);
    if (targetRef) crowd_->requestMoveTarget(index, targetRef, &target.x);
  }
}

void NavigationWorld::AddAgent(NavMeshAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
  PlaceAgent(agent);
}

void NavigationWorld::RemoveAgent(NavMeshAgent& agent) {
  const ChangeMark changed;
  if (agent.crowdIndex_ >= 0 && crowd_) crowd_->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  std::erase(agents_, &agent);
}

void NavigationWorld::AddObstacle(NavMeshObstacle& obstacle) {
  if (std::find(obstacles_.begin(), obstacles_.end(), &obstacle) == obstacles_.end()) obstacles_.push_back(&obstacle);
}

void NavigationWorld::RemoveObstacle(NavMeshObstacle& obstacle) {
  if (obstacle.carved && obstacle.carvedIn == crowdMesh_ && crowdMesh_)
    const_cast<NavMeshData*>(crowdMesh_)->RemoveObstacle(obstacle.carved);
  obstacle.carved = 0;
  obstacle.carvedIn = nullptr;
  std::erase(obstacles_, &obstacle);
}

void NavigationWorld::Step(float deltaTime) {
  if (!crowd_) return;
  BeforeCrowd();
  // Marked before the crowd moves, not after the whole step: AfterCrowd hands each walker the
  // distance it works out anyway, and that must stay kept past the end of the step.
  ++changes_;
  if (deltaTime > 0) crowd_->update(deltaTime, nullptr);
  AfterCrowd(deltaTime);
}

void NavigationWorld::BeforeCrowd() {
  const ChangeMark changed;
  NavMeshData* data = activeData();
  if (!crowd_ || !data) return;
  // Stage 1: carving follows the obstacles that were switched, moved or resized.
  for (NavMeshObstacle* o : obstacles_) {
    uint64_t version = o->transform().Version();
    bool want = o->carving;
    bool same = o->carvedIn == data && o->carvedVersion == version && o->carvedCenter == o->center &&
                o->carvedSize == o->size && o->carvedFlag == want;
    if (same) continue;
    if (o->carved && o->carvedIn == data) data->RemoveObstacle(o->carved);
    o->carved = 0;
    o->carvedIn = data;
    o->carvedVersion = version;
    o->carvedCenter = o->center;
    o->carvedSize = o->size;
    o->carvedFlag = want;
    if (!want) continue;
    glm::vec3 c, half;
    float yaw;
    o->WorldBox(c, half, yaw);
    // Carving has no erosion of its own: widen the box by the agents' radius.
    float pad = data->settings().agentRadius;
    half += glm::vec3(pad, 0, pad);
    o->carved = data->AddObstacle(c, half, yaw);
    if (!o->carved) o->carvedVersion = 0;  // the cache's request queue is full: try next frame
  }
  data->Update();

  // Stage 2: agents moved by game code are put back on the mesh where they now stand; changed
  // settings reach the crowd.
  // By index, not over a copy made every frame: placing an agent never adds or removes one (a
  // crowd grown on the way re-places everybody over its own copy), and an index stays in bounds.
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent* a = agents_[i];
    if (a->crowdIndex_ < 0) {
      if (a->transform().Version() != a->writtenVersion_) PlaceAgent(*a);
      continue;
    }
    // Turned (or set down where it already stands) by game code: the crowd has no facing, so
    // the agent keeps its place; re-placing it would stop it and restart its path every frame
    // of a turn.
    if (a->transform().Version() != a->writtenVersion_ && a->transform().position() == a->written_)
      a->writtenVersion_ = a->transform().Version();
    if (a->transform().Version() != a->writtenVersion_) {
      crowd_->removeAgent(a->crowdIndex_);
      a->crowdIndex_ = -1;
      PlaceAgent(*a);
      if (a->crowdIndex_ < 0) continue;
    }
    const float now[5] = {a->speed, a->acceleration, a->radius, a->height, static_cast<float>(a->areaMask)};
    if (!std::equal(now, now + 5, a->appliedParams_)) {
      std::copy(now, now + 5, a->appliedParams_);
      a->filterSlot_ = FilterSlot(a->areaMask);
      dtCrowdAgentParams params = AgentParams(*a, a->filterSlot_);
      crowd_->updateAgentParameters(a->crowdIndex_, &params);
    }
    // An agent standing still (arrived, held or without a destination) has no way to choose, so
    // it skips the avoidance sampling, the dearest part of the crowd update: a busy store has
    // most of its shoppers standing in queues and at shelves. Walkers still steer round it.
    const bool walking = a->hasTarget_ && !a->arrived_ && !a->isStopped;
    if (const dtCrowdAgent* ag = crowd_->getAgent(a->crowdIndex_)) {
      const bool avoiding = (ag->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) != 0;
      if (walking != avoiding) {
        dtCrowdAgentParams params = ag->params;
        params.updateFlags = static_cast<unsigned char>(walking ? params.updateFlags | DT_CROWD_OBSTACLE_AVOIDANCE
                                                                : params.updateFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE);
        crowd_->updateAgentParameters(a->crowdIndex_, &params);
      }
    }
    if (a->isStopped != a->appliedStopped_) {
      a->appliedStopped_ = a->isStopped;
      if (a->isStopped) {
        crowd_->resetMoveTarget(a->crowdIndex_);
      } else if (a->hasTarget_ && !a->arrived_) {
        dtPolyRef ref = 0;
        glm::vec3 target(0);
        data->query()->findNearestPoly(&a->destination_.x, kPlaceExtents, crowd_->getFilter(a->filterSlot_), &ref,
                                       &target.x);
        if (ref) crowd_->requestMoveTarget(a->crowdIndex_, ref, &target.x);
      }
    }
  }
}

void NavigationWorld::AfterCrowd(float deltaTime) {
  // Marked first: nothing below asks an agent for its distance, and each walker's distance is
  // kept only once its own crowd state is final for this step (no other agent's turn touches it).
  ++changes_;
  if (!crowd_) return;
  for (NavMeshAgent* a : agents_) {
    if (a->crowdIndex_ < 0) continue;
    dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
    // Arrival: close enough along the path, the agent stops (and, with no stopping distance,
    // settles exactly on the point).
    if (a->hasTarget_ && !a->arrived_ && !a->isStopped && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
      float remaining = NavMeshAgent::PathRemaining(*ag);
      if (remaining <= a->arrivalTolerance()) {
        a->arrived_ = true;
        if (a->stoppingDistance < NavMeshAgent::kArriveDistance && remaining > 0) dtVcopy(ag->npos, ag->corridor.getTarget());
        a->arrivedAt_ = glm::vec3(ag->corridor.getTarget()[0], ag->corridor.getTarget()[1], ag->corridor.getTarget()[2]);
        crowd_->resetMoveTarget(a->crowdIndex_);
      } else {
        // Still on its way (a valid path, not held): exactly what remainingDistance works out.
        a->KeepRemaining(remaining, changes_);
      }
    }
    Transform& t = a->transform();
    glm::vec3 pos(ag->npos[0], ag->npos[1] + a->baseOffset, ag->npos[2]);
    const bool shifted = pos != a->written_;
    bool turned = false;
    glm::quat facing(1, 0, 0, 0);
    if (a->updateRotation && deltaTime > 0 && ag->vel[0] * ag->vel[0] + ag->vel[2] * ag->vel[2] > 1e-4f) {
      glm::vec3 f = t.forward();
      float current = std::atan2(f.x, f.z);
      float wanted = std::atan2(ag->vel[0], ag->vel[2]);
      float step = glm::radians(std::max(a->angularSpeed, 0.0f)) * deltaTime;
      float turn = std::clamp(WrapRadians(wanted - current), -step, step);
      if (std::abs(turn) > 1e-6f) {
        facing = glm::angleAxis(current + turn, glm::vec3(0, 1, 0));
        turned = true;
      }
    }
    // A walker that both moves and turns stamps its subtree (rig, carried goods) once.
    if (shifted && turned) {
      t.SetPositionAndRotation(pos, facing);
    } else if (shifted) {
      t.SetPosition(pos);
    } else if (turned) {
      t.SetRotation(facing);
    }
    if (shifted) a->written_ = pos;
    if (shifted || turned) a->writtenVersion_ = t.Version();
  }
}

}  // namespace grocer
