#include "platform/scene.h"

#include <algorithm>
#include <cassert>

#include "platform/component.h"
#include "platform/component_type.h"
#include "platform/physics/physics_world.h"
#include "platform/template.h"
#include "platform/time.h"

namespace grocer {

namespace {

// Every object of a subtree, parent before children, in sibling order.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (Transform* child : root.transform().children()) CollectSubtree(child->gameObject(), out);
}

int ExecutionOrder(const Component& c) { return c.type ? c.type->executionOrder : 0; }

}  // namespace

Scene::~Scene() { Clear(false); }

namespace {

constexpr size_t kNoSlot = static_cast<size_t>(-1);

}  // namespace

GameObject& Scene::CreateObject(const std::string& name, Transform* parent, bool adopt) {
  objects_.push_back(std::make_unique<GameObject>(*this, name));
  GameObject& object = *objects_.back();
  object.sceneSlot_ = objects_.size() - 1;
  if (parent) {
    object.transform().SetParent(parent, false);
  } else {
    ListRoot(object);
  }
  if (adopt) Adopt(object);
  return object;
}

void Scene::Adopt(GameObject& root) { Adopt(std::vector<GameObject*>{&root}); }

void Scene::Adopt(const std::vector<GameObject*>& roots) {
  ++arrivals_;
  std::vector<GameObject*> tree;
  for (GameObject* root : roots) CollectSubtree(*root, tree);
  for (GameObject* o : tree) {
    o->adopted_ = true;
    o->RefreshActiveInHierarchy();
  }
  // Wake in execution order, then hierarchy order, so services that others look up on waking
  // (the upgrade list) are ready first.
  std::vector<Component*> components;
  for (GameObject* o : tree)
    for (auto& c : o->components_) components.push_back(c.get());
  std::stable_sort(components.begin(), components.end(),
                   [](Component* a, Component* b) { return ExecutionOrder(*a) < ExecutionOrder(*b); });
  std::vector<Ref<Component>> woken;
  for (Component* c : components) woken.emplace_back(c);
  for (auto& ref : woken)
    if (ref && ref->gameObject().activeInHierarchy()) Wake(*ref);
  for (auto& ref : woken)
    if (ref && ref->isActiveAndEnabled()) Enable(*ref);
}

void Scene::DiscardUnadopted(const std::vector<GameObject*>& objects) {
  // Children were made after their parents: freeing backwards leaves every parent intact.
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
    assert(!(*it)->adopted_ && "only never-woken objects are discarded");
    FreeObject(**it);
  }
  CloseFreedSlots();
}

void Scene::Wake(Component& c) {
  if (c.awoken_ || c.destroyed_) return;
  c.awoken_ = true;
  if (c.updates_) {
    c.updateSlot_ = updaters_.size();
    updaters_.push_back(&c);
  }
  if (c.lateUpdates_) {
    c.lateUpdateSlot_ = lateUpdaters_.size();
    lateUpdaters_.push_back(&c);
  }
  c.Awake();
}

void Scene::Enable(Component& c) {
  if (c.enabledCalled_ || c.destroyed_) return;
  c.enabledCalled_ = true;
  c.OnEnable();
  if (!c.started_) pendingStarts_.emplace_back(&c);
}

void Scene::Disable(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  c.OnDisable();
}

void Scene::OnComponentAttached(Component& c) {
  ++arrivals_;
  if (!c.gameObject().activeInHierarchy()) return;
  Wake(c);
  if (c.isActiveAndEnabled()) Enable(c);
}

void Scene::OnComponentEnabledChanged(Component& c) {
  if (!c.gameObject().adopted_ || !c.gameObject().activeInHierarchy()) return;
  if (c.enabled()) {
    Wake(c);
    Enable(c);
  } else {
    Disable(c);
  }
}

void Scene::OnActiveChanged(GameObject& root) {
  std::vector<GameObject*> tree;
  CollectSubtree(root, tree);
  std::vector<Ref<GameObject>> turnedOn, turnedOff;
  for (GameObject* o : tree) {
    bool was = o->activeInHierarchy_;
    o->RefreshActiveInHierarchy();
    if (was != o->activeInHierarchy_) (o->activeInHierarchy_ ? turnedOn : turnedOff).emplace_back(o);
  }
  for (auto& o : turnedOff) {
    if (!o) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      Disable(c);
      c.StopAllRoutines();  // a deactivated object runs no routines
    }
  }
  for (auto& o : turnedOn) {
    if (!o || !o->activeInHierarchy()) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      Wake(c);
      if (c.isActiveAndEnabled()) Enable(c);
    }
  }
}

void Scene::ListRoot(GameObject& object) {
  object.rootSlot_ = roots_.size();
  roots_.push_back(&object);
}

void Scene::OnRootChanged(GameObject& object) {
  const bool isRoot = object.transform().parent() == nullptr;
  const bool listed = object.rootSlot_ != kNoSlot;
  if (isRoot && !listed) ListRoot(object);
  if (!isRoot && listed) {
    roots_.erase(roots_.begin() + static_cast<std::ptrdiff_t>(object.rootSlot_));
    for (size_t i = object.rootSlot_; i < roots_.size(); ++i)
      if (roots_[i]) roots_[i]->rootSlot_ = i;
    object.rootSlot_ = kNoSlot;
  }
}

int Scene::RootIndex(const GameObject& object) const {
  CloseFreedRoots();
  return object.rootSlot_ == kNoSlot ? -1 : static_cast<int>(object.rootSlot_);
}

void Scene::Destroy(GameObject& object, float delay) {
  if (object.destroying_) return;
  if (delay > 0) {
    delayedDestroys_.push_back({Ref<GameObject>(object), Time::time + delay});
    return;
  }
  std::vector<GameObject*> tree;
  CollectSubtree(object, tree);
  for (GameObject* o : tree) {
    o->destroying_ = true;
    PhysicsWorld::Instance().ObjectChanged(*o);  // its colliders leave at the next step
  }
  destroyQueue_.emplace_back(object);
}

void Scene::Destroy(Component& component) {
  if (component.destroyed_) return;
  componentDestroyQueue_.emplace_back(component);
}

void Scene::DontDestroyOnLoad(GameObject& object) { persistent_.emplace_back(object.transform().root()->gameObject()); }

Scene::IndexedLookups::IndexedLookups(const Scene& scene) : scene_(scene) { ++scene_.names_.holders; }

Scene::IndexedLookups::~IndexedLookups() {
  if (--scene_.names_.holders == 0) scene_.names_ = NameIndex{};
}

Transform* Scene::IndexedChild(const Transform& parent, const std::string& name) const {
  auto [it, added] = names_.children.try_emplace(&parent);
  if (added)
    for (Transform* child : parent.children())
      it->second.try_emplace(child->gameObject().name, child);  // the first of a name
  auto found = it->second.find(name);
  return found == it->second.end() ? nullptr : found->second;
}

GameObject* Scene::FindBelow(const GameObject& from, const std::string& relativePath) const {
  if (names_.holders == 0) {
    Transform* t = from.transform().Find(relativePath);
    return t ? &t->gameObject() : nullptr;
  }
  // The same walk as Transform::Find: the first child of each name, level by level.
  const Transform* at = &from.transform();
  for (size_t start = 0; at;) {
    const size_t slash = relativePath.find('/', start);
    at = IndexedChild(*at, relativePath.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return at ? &at->gameObject() : nullptr;
}

GameObject* Scene::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  if (names_.holders > 0) {
    if (auto known = names_.paths.find(path); known != names_.paths.end()) return known->second;
    if (!names_.rootsBuilt) {
      for (GameObject* root : roots())
        if (!root->destroying_) names_.roots[root->name].push_back(root);
      names_.rootsBuilt = true;
    }
    GameObject* found = nullptr;
    if (auto candidates = names_.roots.find(first); candidates != names_.roots.end())
      for (GameObject* root : candidates->second)
        if ((found = slash == std::string::npos ? root : FindBelow(*root, path.substr(slash + 1)))) break;
    names_.paths.emplace(path, found);
    return found;
  }
  for (GameObject* root : roots_) {
    if (!root || root->name != first || root->destroying_) continue;  // null: freed a moment ago
    if (slash == std::string::npos) return root;
    if (Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

std::vector<GameObject*> Scene::AllObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (const auto& o : objects_)
    if (o) out.push_back(o.get());  // a slot freed a moment ago is not closed yet
  return out;
}

void Scene::AddTemplate(std::shared_ptr<const Template> templ) { templates_[templ->name] = std::move(templ); }

std::shared_ptr<const Template> Scene::GetTemplate(const std::string& name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second;
}

void Scene::RunStarts() {
  std::vector<Ref<Component>> pending;
  pending.swap(pendingStarts_);
  for (auto& ref : pending) {
    if (!ref || ref->started_) continue;
    if (!ref->isActiveAndEnabled()) continue;  // it is listed again when next enabled
    ref->started_ = true;
    ref->Start();
  }
}

void Scene::RunUpdates() {
  // Components added during the walk are updated from the next frame on.
  const size_t count = updaters_.size();
  for (size_t i = 0; i < count && i < updaters_.size(); ++i) {
    Component* c = updaters_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
  }
}

void Scene::RunLateUpdates() {
  const size_t count = lateUpdaters_.size();
  for (size_t i = 0; i < count && i < lateUpdaters_.size(); ++i) {
    Component* c = lateUpdaters_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
  }
}

namespace {

// Clears a component's one entry in an update list (Wake lists it at most once, and says where).
bool ClearUpdateEntry(std::vector<Component*>& list, size_t& slot) {
  if (slot == kNoSlot) return false;
  assert(slot < list.size());
  list[slot] = nullptr;
  slot = kNoSlot;
  return true;
}

// Closes the gaps freed components left, and tells the others where they now stand.
void CloseUpdateList(std::vector<Component*>& list, size_t Component::*slot) {
  std::erase(list, nullptr);
  for (size_t i = 0; i < list.size(); ++i) list[i]->*slot = i;
}

}  // namespace

void Scene::Unlist(Component& c) {
  if (ClearUpdateEntry(updaters_, c.updateSlot_)) listsDirty_ = true;
  if (ClearUpdateEntry(lateUpdaters_, c.lateUpdateSlot_)) listsDirty_ = true;
}

void Scene::FlushDestroyed() {
  // Timed destructions that fell due.
  for (auto& d : delayedDestroys_)
    if (d.object && Time::time >= d.at) Destroy(*d.object);
  std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object || d.object->destroying_; });

  // OnDestroy may destroy more: keep flushing until the queues stay empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Ref<Component>> components;
    components.swap(componentDestroyQueue_);
    for (auto& ref : components) {
      if (!ref) continue;
      Component& c = *ref;
      Disable(c);
      c.StopAllRoutines();
      if (c.awoken_) c.OnDestroy();
      c.destroyed_ = true;
      c.StopAllRoutines();  // one started from OnDestroy would outlive its component
      Unlist(c);
      c.gameObject().RemoveDestroyedComponents();
    }
    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyQueue_);
    for (auto& ref : objects)
      if (ref) DestroyNow(*ref);
  }
  // The gaps of everything freed in this flush close in one pass each (a scene change frees
  // every object: closing them one by one would cost the square of their number).
  CloseFreedSlots();
  if (listsDirty_) {
    CloseUpdateList(updaters_, &Component::updateSlot_);
    CloseUpdateList(lateUpdaters_, &Component::lateUpdateSlot_);
    listsDirty_ = false;
  }
}

void Scene::DestroyNow(GameObject& object) {
  std::vector<GameObject*> tree;
  CollectSubtree(object, tree);
  std::vector<Ref<GameObject>> doomed(tree.begin(), tree.end());
  // Disable everything first, then OnDestroy, so no component sees a half-destroyed sibling.
  // The callbacks may add components (walked by index) or move objects (the tree is kept).
  for (GameObject* o : tree)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      Disable(c);
      c.StopAllRoutines();
    }
  for (GameObject* o : tree)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.awoken_ && !c.destroyed_) c.OnDestroy();
    }
  // What is under the object now goes with it, and so does whatever an OnDestroy moved out.
  // Children before parents, so every object leaves an intact parent behind.
  auto freeSubtree = [this](GameObject& top) {
    std::vector<GameObject*> under;
    CollectSubtree(top, under);
    for (auto it = under.rbegin(); it != under.rend(); ++it) FreeObject(**it);
  };
  freeSubtree(object);
  for (auto& ref : doomed)
    if (ref) freeSubtree(*ref);
}

void Scene::FreeObject(GameObject& object) {
  for (auto& c : object.components_) {
    c->destroyed_ = true;
    c->StopAllRoutines();  // one started from OnDestroy would outlive its component
    Unlist(*c);
  }
  object.transform().DetachFromParent();
  if (object.rootSlot_ != kNoSlot) {
    roots_[object.rootSlot_] = nullptr;
    object.rootSlot_ = kNoSlot;
    freedRoots_ = true;
  }
  // The object goes now; its slots are closed by CloseFreedSlots once the whole batch is freed.
  assert(objects_[object.sceneSlot_].get() == &object);
  objects_[object.sceneSlot_].reset();
  freedSlots_ = true;
}

void Scene::CloseFreedSlots() {
  CloseFreedRoots();
  if (!freedSlots_) return;
  std::erase(objects_, nullptr);  // keeps the creation order of the rest
  for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneSlot_ = i;
  freedSlots_ = false;
}

void Scene::CloseFreedRoots() const {
  if (!freedRoots_) return;
  std::erase(roots_, nullptr);
  for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->rootSlot_ = i;
  freedRoots_ = false;
}

void Scene::NotifyApplicationQuit() {
  for (GameObject* o : AllObjects())
    for (auto& c : o->components_)
      if (c->awoken_) c->OnApplicationQuit();
}

void Scene::Clear(bool keepPersistent) {
  std::vector<GameObject*> keep;
  if (keepPersistent)
    for (auto& ref : persistent_)
      if (ref) keep.push_back(ref.Get());
  for (GameObject* root : std::vector<GameObject*>(roots()))
    if (std::find(keep.begin(), keep.end(), root) == keep.end()) Destroy(*root);
  FlushDestroyed();
  if (!keepPersistent) {
    persistent_.clear();
    objects_.clear();
    roots_.clear();
  }
  templates_.clear();
  delayedDestroys_.clear();
}

}  // namespace grocer
