// KeptSample: the nearest walkable point for a caller that asks about the same spot every frame
// (a hauler walking to a target beside the mesh). The answer of NavMesh::SamplePosition depends
// only on the question and on the mesh, so it is kept while neither changes.
#pragma once

#include <bit>
#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_data.h"
#include "platform/navigation/navigation_world.h"

namespace grocer {

class KeptSample {
 public:
  // Same answer, and the same `hit`, as NavMesh::SamplePosition with these arguments.
  bool Sample(const glm::vec3& point, float maxDistance, int areaMask, NavMeshHit& hit) {
    const NavMeshData* data = NavigationWorld::Instance().activeData();
    if (!data) {
      kept_ = false;
      return NavMesh::SamplePosition(point, maxDistance, areaMask, hit);
    }
    if (!SameQuestion(point, maxDistance, areaMask, data->changeStamp())) {
      found_ = NavMesh::SamplePosition(point, maxDistance, areaMask, hit_);
      point_ = point;
      maxDistance_ = maxDistance;
      areaMask_ = areaMask;
      meshStamp_ = data->changeStamp();
      kept_ = true;
    }
    hit = hit_;
    return found_;
  }

 private:
  // Bit for bit: -0 and 0 may lead to answers that differ in sign, and a NaN is never equal.
  static bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
  bool SameQuestion(const glm::vec3& point, float maxDistance, int areaMask, uint64_t meshStamp) const {
    return kept_ && meshStamp == meshStamp_ && areaMask == areaMask_ && SameBits(maxDistance, maxDistance_) &&
           SameBits(point.x, point_.x) && SameBits(point.y, point_.y) && SameBits(point.z, point_.z);
  }

  bool kept_ = false;
  glm::vec3 point_{0};
  float maxDistance_ = 0;  ///< world units
  int areaMask_ = 0;
  uint64_t meshStamp_ = 0;
  bool found_ = false;
  NavMeshHit hit_;
};

}  // namespace grocer
