// NavMeshAgent: a customer or a member of staff walking on the store's walkable area. Set a
// destination and the crowd steers the object there around shelves, obstacles and the other
// walkers; the object's transform follows the agent every frame. Switching the agent off takes
// it out of the crowd; switching it on again puts it back on the mesh where the object stands.
#pragma once

#include <DetourCrowd.h>

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/component.h"
#include "platform/navigation/nav_mesh.h"

namespace grocer {

class NavMeshAgent : public Component {
 public:
  static constexpr float kArriveDistance = 0.05f;  ///< world units: close enough when no stopping distance is set

  float speed = 3.5f;             ///< world units per second, top speed
  float acceleration = 8;         ///< world units per second squared
  float angularSpeed = 120;       ///< degrees per second of turning towards the way it walks
  float stoppingDistance = 0;     ///< world units: arrived when this close to the destination
  float radius = 0.5f;            ///< world units
  float height = 2;               ///< world units
  float baseOffset = 0;           ///< world units from the mesh up to the object's pivot
  bool updateRotation = true;     ///< turn the object towards where it walks
  bool isStopped = false;         ///< holds the agent where it is; the path is kept
  int areaMask = NavMesh::AllAreas;
  // Looks ahead for a way round the other walkers (the crowd's avoidance sampling, the dearest part
  // of its step). Without it a walker still keeps its distance from the others and never walks
  // through them: fine for a shopper, whose way is short and who may be nudged.
  bool avoidWalkers = true;

  // Sends the agent to the walkable point nearest to `target`; false when the agent is not on
  // a mesh or no walkable point is near the target. Asking again for the destination it already
  // has changes nothing (game code that sets it every frame does not restart the path).
  bool SetDestination(const glm::vec3& target);
  // The point last asked for (as given, not moved onto the mesh).
  glm::vec3 destination() const { return destination_; }
  // World units still to walk along the path (straight-line distance once arrived).
  float remainingDistance() const;
  bool pathPending() const;
  bool hasPath() const;
  glm::vec3 velocity() const;  ///< world units per second
  bool isOnNavMesh() const;
  // World units from the destination within which the agent counts itself arrived.
  float arrivalTolerance() const { return stoppingDistance > kArriveDistance ? stoppingDistance : kArriveDistance; }
  // The agent came within its tolerance of the destination and stopped there. It stays arrived
  // when others push it about afterwards, until it is given a new destination.
  bool reachedDestination() const { return hasTarget_ && arrived_; }
  // Forgets the destination; the agent brakes to a stop.
  void ResetPath();
  // Moves the agent to the walkable point nearest to `point` at once; its destination stays.
  bool Warp(const glm::vec3& point);
  // The turning points still ahead (for the debug view).
  std::vector<glm::vec3> PathCorners() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationWorld;
  const dtCrowdAgent* CrowdAgent() const;
  // World units along the corners still ahead, then straight on to the path's end.
  static float PathRemaining(const dtCrowdAgent& agent);
  // A path was asked for and is not found yet.
  static bool PathRequested(const dtCrowdAgent& agent);
  float MeasureRemaining() const;  // remainingDistance, worked out afresh
  // The crowd step worked the distance out for a walker (not held) on its way.
  void KeepRemaining(float remaining, uint64_t changes) {
    remaining_ = remaining;
    remainingAt_ = changes;
    remainingStopped_ = false;
    remainingKept_ = true;
  }

  int crowdIndex_ = -1;        // in the crowd of the active mesh; -1 while off the mesh
  const dtCrowdAgent* crowdAgent_ = nullptr;  // that slot, while crowdIndex_ is not -1
  bool hasTarget_ = false;
  bool arrived_ = false;
  bool appliedStopped_ = false;
  glm::vec3 destination_{0};
  glm::vec3 goal_{0};          // the walkable point the destination was moved to
  glm::vec3 arrivedAt_{0};     // where the path ended when it arrived
  glm::vec3 written_{0};       // the position last written to the transform
  // Where the crowd had the agent one step ago and has it now: the transform is shown between
  // the two as the frames between crowd steps go by.
  glm::vec3 stepFrom_{0}, stepTo_{0};
  uint64_t writtenVersion_ = 0;
  float appliedParams_[5] = {};  // speed, acceleration, radius, height, area mask as sent to the crowd
  int filterSlot_ = 0;
  // remainingDistance as last worked out, at this NavigationWorld change count and isStopped.
  mutable bool remainingKept_ = false;
  mutable bool remainingStopped_ = false;
  mutable uint64_t remainingAt_ = 0;
  mutable float remaining_ = 0;  ///< world units
};

}  // namespace grocer
