/*
 * Bakes the navigation surface on its own object, or activates the mesh that surface already has.
 */
#include "expansion/nav_mesh_update.h"

#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh_surface.h"

namespace grocer {

NavMeshSurface* NavMeshUpdate::surface() const { return GetComponent<NavMeshSurface>(); }

bool NavMeshUpdate::Bake() {
  NavMeshSurface* s = surface();
  if (!s) {
    Log::Warning("NavMeshUpdate on '" + transform().Path() + "' has no NavMeshSurface on its object to bake");
    return false;
  }
  // Bake can run twice for one surface, from the stage control and again from Start; the second
  // call finds the mesh and skips the rebuild.
  if (s->hasNavMesh()) {
    s->Activate();
    return true;
  }
  return s->BuildNavMesh();
}

void NavMeshUpdate::Start() { Bake(); }

}  // namespace grocer

using grocer::NavMeshUpdate;
GROCER_COMPONENT(NavMeshUpdate, t) { t.Method("Bake", &NavMeshUpdate::Bake); }
