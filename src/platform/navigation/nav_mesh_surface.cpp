#include "platform/navigation/nav_mesh_surface.h"

#include "platform/component_type.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_world.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/scene.h"

namespace grocer {

NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() = default;

NavMeshBuildSettings NavMeshSurface::Settings() const {
  NavMeshBuildSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.agentClimb = agentClimb;
  s.agentSlope = agentSlope;
  s.cellSize = cellSize;
  s.cellHeight = cellHeight;
  s.tileSize = tileSize;
  s.maxObstacles = maxObstacles;
  return s;
}

bool NavMeshSurface::BuildNavMesh() {
  std::vector<Collider*> colliders = collectObjects == CollectObjects::Children
                                         ? gameObject().GetComponentsInChildren<Collider>()
                                         : gameObject().scene().FindObjectsOfType<Collider>();
  std::vector<NavMeshSource> sources;
  for (Collider* c : colliders) {
    if (!c->isActiveAndEnabled() || c->isTrigger() || c->navigation == NavigationRole::Ignore) continue;
    int layer = c->gameObject().layer;
    if (layer < 0 || layer > 31 || !((static_cast<unsigned>(layerMask) >> layer) & 1u)) continue;
    // Walkers carry colliders too (the shopkeeper's is its controller); they move, so they are
    // no part of the ground plan.
    if (c->GetComponent<NavMeshAgent>() || dynamic_cast<CharacterController*>(c)) continue;
    sources.push_back({c->worldShape(), c->navigation == NavigationRole::Walkable, c->navigationArea});
  }
  std::string error;
  std::unique_ptr<NavMeshData> baked = NavMeshData::Build(sources, Settings(), error);
  if (!baked) {
    lastError_ = error;
    Log::Warning("navigation surface '" + transform().Path() + "': " + error);
    return false;
  }
  lastError_.clear();
  // The old mesh stays alive until the world has moved everything off it.
  std::unique_ptr<NavMeshData> old = std::move(data_);
  data_ = std::move(baked);
  if (isActiveAndEnabled()) NavigationWorld::Instance().Activate(*this);
  return true;
}

std::string NavMeshSurface::BakeProblem() const {
  std::vector<Collider*> colliders;
  if (collectObjects == CollectObjects::Children) {
    colliders = gameObject().GetComponentsInChildren<Collider>(true);
  } else {
    for (GameObject* o : gameObject().scene().AllObjects())
      for (Collider* c : o->GetComponents<Collider>()) colliders.push_back(c);
  }
  Aabb walkable;
  bool any = false;
  for (const Collider* c : colliders) {
    if (c->isTrigger() || c->navigation != NavigationRole::Walkable) continue;
    const int layer = c->gameObject().layer;
    if (layer < 0 || layer > 31 || !((static_cast<unsigned>(layerMask) >> layer) & 1u)) continue;
    const Aabb& b = c->bounds();
    walkable = any ? Aabb{glm::min(walkable.min, b.min), glm::max(walkable.max, b.max)} : b;
    any = true;
  }
  // Nothing walkable yet is no mistake of the file: the floor may come with a later stage.
  return any ? NavBakeProblem(walkable, Settings()) : "";
}

void NavMeshSurface::Activate() {
  if (!isActiveAndEnabled()) return;
  if (!data_) {
    // Activates by itself when the bake succeeds, hence the return.
    BuildNavMesh();
    return;
  }
  NavigationWorld::Instance().Activate(*this);
}

void NavMeshSurface::OnEnable() {
  if (data_)
    NavigationWorld::Instance().Activate(*this);
  else if (bakeOnEnable)
    BuildNavMesh();
}

void NavMeshSurface::OnDisable() { NavigationWorld::Instance().Deactivate(*this); }
// Harmless after OnDisable: a surface already withdrawn is neither in the world's history nor
// active.
void NavMeshSurface::OnDestroy() { NavigationWorld::Instance().Deactivate(*this); }

}  // namespace grocer

using namespace grocer;

GROCER_COMPONENT(NavMeshSurface, t) {
  t.Field("agentRadius", &NavMeshSurface::agentRadius);
  t.Field("agentHeight", &NavMeshSurface::agentHeight);
  t.Field("agentClimb", &NavMeshSurface::agentClimb);
  t.Field("agentSlope", &NavMeshSurface::agentSlope);
  t.Field("cellSize", &NavMeshSurface::cellSize);
  t.Field("cellHeight", &NavMeshSurface::cellHeight);
  t.Field("tileSize", &NavMeshSurface::tileSize);
  t.Field("maxObstacles", &NavMeshSurface::maxObstacles);
  t.Field("collectObjects", &NavMeshSurface::collectObjects);
  t.Field("layerMask", &NavMeshSurface::layerMask);
  t.Field("bakeOnEnable", &NavMeshSurface::bakeOnEnable);
  t.Method("BuildNavMesh", &NavMeshSurface::BuildNavMesh);
  t.Method("Activate", &NavMeshSurface::Activate);
  t.CheckAfterLoad([](const NavMeshSurface& surface) { return surface.BakeProblem(); });
}
