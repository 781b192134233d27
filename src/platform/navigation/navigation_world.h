// NavigationWorld: the walkable area in use and everything that walks or blocks on it. One
// navigation surface is active at a time (the last one baked or switched on); its mesh carries
// the crowd that moves customers and staff, and the carving boxes of the obstacles. When the
// store grows and another surface takes over, agents and obstacles move over to it unchanged.
#pragma once

#include <DetourCrowd.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine_services.h"

namespace grocer {

class NavMeshAgent;
class NavMeshData;
class NavMeshObstacle;
class NavMeshSurface;

class NavigationWorld : public EngineService {
 public:
  // The crowd moves in steps of this many seconds, whatever the frame rate: the frames between
  // steps show each agent between where the last two steps put it.
  static constexpr float kCrowdStep = 1.0f / 30.0f;
  static constexpr int kMostStepsAFrame = 4;

  static NavigationWorld& Instance();
  ~NavigationWorld();

  // Frame stage 6, after the trigger contacts: carving brought up to date, the crowd stepped as
  // often as the time since its last step holds whole steps, then agents shown where they walk.
  void Step(float deltaTime);
  // Forgets every surface, agent and obstacle (engine reset).
  void Clear();
  void Reset() override { Clear(); }

  NavMeshSurface* activeSurface() const { return active_; }
  NavMeshData* activeData() const;
  // Code that changes agents through the crowd directly marks it (ChangeMark, below).
  dtCrowd* crowd() const { return crowd_; }
  const std::vector<NavMeshAgent*>& agents() const { return agents_; }
  const std::vector<NavMeshObstacle*>& obstacles() const { return obstacles_; }

  // The query filter for an area mask (the crowd's filter slot for it).
  int FilterSlot(int areaMask);
  const dtQueryFilter& Filter(int areaMask);

  // Surface use: a baked, enabled surface takes over; a switched-off or freed one hands back to
  // the surface that was active before it.
  void Activate(NavMeshSurface& surface);
  void Deactivate(NavMeshSurface& surface);
  // The active surface's mesh was replaced by a new bake.
  void MeshReplaced(NavMeshSurface& surface);

  // Agent and obstacle use.
  void AddAgent(NavMeshAgent& agent);
  void RemoveAgent(NavMeshAgent& agent);
  void AddObstacle(NavMeshObstacle& obstacle);
  void RemoveObstacle(NavMeshObstacle& obstacle);

  // Steps of Step, public for the benchmark that compares them with the bare crowd update.
  void BeforeCrowd();
  void AfterCrowd();                 // after each crowd step: arrivals, the agents' new places
  void ShowAgents(float deltaTime);  // every frame: transforms follow the agents

  // Grows after anything that may move an agent, change its path or its crowd slot (a crowd
  // step, a new destination, an agent placed or taken off): what an agent works out from its
  // crowd state stays right while this stays the same.
  uint64_t changeCount() const { return changes_; }
  // Marks a change when it goes out of scope, after the change, whichever way the change ends.
  class ChangeMark {
   public:
    ChangeMark() = default;
    ChangeMark(const ChangeMark&) = delete;
    ChangeMark& operator=(const ChangeMark&) = delete;
    ~ChangeMark() { ++Instance().changes_; }
  };

 private:
  friend class EngineServices;
  NavigationWorld() = default;
  void Rebind();              // the crowd and the carving follow the active mesh
  void EnsureCapacity(int agents);
  void PlaceAgent(NavMeshAgent& agent);

  NavMeshSurface* active_ = nullptr;
  std::vector<NavMeshSurface*> history_;  // enabled, baked surfaces; the active one last
  std::vector<NavMeshAgent*> agents_;
  std::vector<NavMeshObstacle*> obstacles_;
  dtCrowd* crowd_ = nullptr;
  const NavMeshData* crowdMesh_ = nullptr;
  int crowdCapacity_ = 0;
  std::vector<int> filterMasks_;  // slot -> area mask
  dtQueryFilter looseFilter_;
  uint64_t changes_ = 0;
  static constexpr double kStepSlack = 1e-6;  // seconds: frame times that add up to a step by rounding
  double sinceStep_ = 0;                      // seconds of game time not stepped yet
};

}  // namespace grocer
