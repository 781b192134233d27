/*
 * Turns questions about walkable ground into Detour queries on the mesh that NavigationWorld holds
 * active, filtered by the caller's area mask. The mesh is fetched afresh on each call, so nothing
 * is remembered between questions. The polygon and corner buffers are static and overwritten by
 * the next call, so two threads must not ask at once.
 */
#include "platform/navigation/nav_mesh.h"

#include <DetourCommon.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/navigation/nav_mesh_data.h"
#include "platform/navigation/navigation_world.h"
#include "platform/navigation/query_box.h"

namespace grocer {

namespace {

constexpr int kMaxQueryPolys = 2048;
constexpr int kMaxPathPolys = 512;
// Half sizes: an end may lie up to 4 above or below the mesh and 2 to the side in x or z.
constexpr float kEndExtents[3] = {2, 4, 2};  // world units searched around a path's ends

}  // namespace

float NavMeshPath::Length() const {
  float total = 0;
  for (size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
  return total;
}

bool NavMesh::IsReady() { return NavigationWorld::Instance().activeData() != nullptr; }

bool NavMesh::SamplePosition(const glm::vec3& point, float maxDistance, int areaMask, NavMeshHit& hit) {
  hit = NavMeshHit();
  NavMeshData* data = NavigationWorld::Instance().activeData();
  // Written as a negated >= so that a NaN reach is refused too; hit is already reset by then.
  if (!data || !(maxDistance >= 0)) return false;
  const dtQueryFilter& filter = NavigationWorld::Instance().Filter(areaMask);
  // A long reach (a spawn point's) covers mostly empty tile cells: searched over the built tiles
  // only, the same polygons come back in the same order (see NarrowQueryBox).
  QueryBox box{point, glm::vec3(maxDistance)};
  if (const Aabb* tiles = data->tileBounds()) box = NarrowQueryBox(point, box.halfExtents, *tiles, data->tileWidth());
  static dtPolyRef polys[kMaxQueryPolys];
  int count = 0;
  data->query()->queryPolygons(&box.center.x, &box.halfExtents.x, &filter, polys, &count, kMaxQueryPolys);
  if (count == kMaxQueryPolys) {
    // More polygons than the buffer holds: Detour's own nearest search covers the rest.
    dtPolyRef nearest = 0;
    float p[3];
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    data->query()->findNearestPoly(&point.x, extents, &filter, &nearest, p);
    // Takes the last slot, so the loop below measures it the same way as the others.
    if (nearest) polys[count - 1] = nearest;
  }
  // Starting at the reach cuts the box down to a sphere: with reach 2, a point offset by 1.5 on
  // each axis is in the box but about 2.6 away, so it is dropped. On a tie the later polygon wins,
  // which is why the order of the polygons matters.
  float best = maxDistance;
  dtPolyRef bestRef = 0;
  for (int i = 0; i < count; ++i) {
    glm::vec3 closest;
    if (dtStatusFailed(data->query()->closestPointOnPoly(polys[i], &point.x, &closest.x, nullptr))) continue;
    float d = glm::distance(point, closest);
    if (d <= best) {
      best = d;
      bestRef = polys[i];
      hit.position = closest;
    }
  }
  if (!bestRef) return false;
  hit.distance = best;
  hit.hit = true;
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusSucceed(data->navMesh()->getTileAndPolyByRef(bestRef, &tile, &poly))) hit.area = poly->getArea();
  return true;
}

bool NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, int areaMask, NavMeshPath& path) {
  path.corners.clear();
  path.status = NavMeshPathStatus::PathInvalid;
  NavMeshData* data = NavigationWorld::Instance().activeData();
  if (!data) return false;
  const dtQueryFilter& filter = NavigationWorld::Instance().Filter(areaMask);
  dtNavMeshQuery* query = data->query();
  dtPolyRef startRef = 0, endRef = 0;
  glm::vec3 start, end;
  query->findNearestPoly(&from.x, kEndExtents, &filter, &startRef, &start.x);
  query->findNearestPoly(&to.x, kEndExtents, &filter, &endRef, &end.x);
  if (!startRef || !endRef) return false;

  static dtPolyRef polys[kMaxPathPolys];
  int count = 0;
  query->findPath(startRef, endRef, &start.x, &end.x, &filter, polys, &count, kMaxPathPolys);
  if (count == 0) return false;
  // When the goal is out of reach, findPath ends at the polygon it got nearest to it, so a
  // different last polygon means a partial path.
  bool partial = polys[count - 1] != endRef;
  // Pulls the end onto that last polygon, so the corners stop where the walk can.
  if (partial) query->closestPointOnPoly(polys[count - 1], &end.x, &end.x, nullptr);

  static float straight[kMaxPathPolys * 3];
  int corners = 0;
  query->findStraightPath(&start.x, &end.x, polys, count, straight, nullptr, nullptr, &corners, kMaxPathPolys);
  for (int i = 0; i < corners; ++i) path.corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
  path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return !path.corners.empty();
}

}  // namespace grocer
