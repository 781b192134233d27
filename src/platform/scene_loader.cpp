#include "platform/scene_loader.h"

#include <cmath>
#include <filesystem>
#include <map>

#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/floor_spacing.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_file.h"
#include "platform/scene_grid.h"
#include "platform/scene_includes.h"

namespace grocer {

namespace {

using nlohmann::json;

// An object this load made, and the file its description came from (for messages).
struct BuiltObject {
  GameObject* object;
  std::string file;
};
using BuiltObjects = std::vector<BuiltObject>;

class Builder {
 public:
  // `owner` holds every description this builder is given: built objects keep their description
  // through it (for copies) instead of a copy each, which would grow with the square of the depth.
  // `expanding`: the templates whose copies are being built around this one, outermost first.
  Builder(Scene& scene, std::string file, std::shared_ptr<const json> owner, std::vector<std::string> expanding = {},
          std::shared_ptr<BuiltObjects> made = std::make_shared<BuiltObjects>())
      : scene_(scene),
        file_(std::move(file)),
        owner_(std::move(owner)),
        expanding_(std::move(expanding)),
        made_(std::move(made)) {}

  // `depth`: objects above this one, counting the template copies it sits in.
  GameObject& Build(const json& desc, Transform* parent, GameObject* instanceRoot, const std::string& parentPath,
                    int depth = 0);
  void ResolveDeferred();
  // Frees everything this build made (nested template copies too) after a failure. Nothing of it
  // ever woke, so it goes at once and the rest of the frame is left alone.
  void Discard();
  const BuiltObjects& made() const { return *made_; }

  std::vector<GameObject*> roots;

 private:
  void ApplyTransform(GameObject& object, const json& desc, LoadContext& ctx);
  void BuildGrid(const json& entry, Transform* parent, GameObject* instanceRoot, const std::string& parentPath,
                 int depth);
  void ApplyComponent(GameObject& object, const json& desc, LoadContext& ctx);

  Scene& scene_;
  std::string file_;
  std::shared_ptr<const json> owner_;
  std::vector<std::function<void()>> deferred_;
  std::vector<std::string> expanding_;
  std::shared_ptr<BuiltObjects> made_;  // in creation order, shared with nested builds
};

const std::vector<std::string> kObjectKeys = {"name",  "tag",        "layer",    "active",   "position", "rotation",
                                              "scale", "components", "children", "template", "note",     kSourceFileKey};

// Designers' notes ("why this value") may sit on any object and component; the game ignores them.
void CheckNote(const json& desc, LoadContext& ctx) {
  auto it = desc.find("note");
  if (it == desc.end() || it->is_string()) return;
  ctx.field = "note";
  ctx.Fail("a note is a text for people: a string");
}

// Switches the builder to the file an included object came from, for the objects below it.
class SourceFileScope {
 public:
  SourceFileScope(std::string& file, const json& desc) : file_(file), saved_(file) {
    if (auto it = desc.find(kSourceFileKey); it != desc.end() && it->is_string()) file_ = it->get<std::string>();
  }
  ~SourceFileScope() { file_ = saved_; }
  SourceFileScope(const SourceFileScope&) = delete;
  SourceFileScope& operator=(const SourceFileScope&) = delete;

 private:
  std::string& file_;
  std::string saved_;
};

LoadContext ContextFor(Scene& scene, const std::string& file, const std::string& path, GameObject* object,
                       GameObject* instanceRoot) {
  LoadContext ctx;
  ctx.scene = &scene;
  ctx.file = file;
  ctx.objectPath = path;
  ctx.object = object;
  ctx.instanceRoot = instanceRoot;
  return ctx;
}

GameObject& Builder::Build(const json& desc, Transform* parent, GameObject* instanceRoot,
                           const std::string& parentPath, int depth) {
  SourceFileScope sourceFile(file_, desc);
  LoadContext ctx = ContextFor(scene_, file_, parentPath, nullptr, instanceRoot);
  if (!desc.is_object()) ctx.Fail("expected an object description");
  auto nameIt = desc.find("name");
  std::string name = nameIt != desc.end() && nameIt->is_string() ? nameIt->get<std::string>() : "";
  // A template entry starts from the template and applies this entry on top of it.
  auto templIt = desc.find("template");
  if (name.empty() && templIt != desc.end() && templIt->is_string()) name = templIt->get<std::string>();
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  ctx.objectPath = path;
  if (name.empty()) ctx.Fail("every object needs a \"name\"");
  for (auto it = desc.begin(); it != desc.end(); ++it)
    if (std::find(kObjectKeys.begin(), kObjectKeys.end(), it.key()) == kObjectKeys.end())
      ctx.Fail("unknown key '" + it.key() + "'");
  CheckNote(desc, ctx);
  // Template copies nest without the file nesting: this bounds the recursion below.
  if (depth >= kMaxObjectDepth)
    ctx.Fail("objects nested more than " + std::to_string(kMaxObjectDepth) + " deep (counting template copies)");

  GameObject* object = nullptr;
  if (templIt != desc.end()) {
    ctx.field = "template";
    if (!templIt->is_string()) ctx.Fail("expected a template name");
    auto templ = scene_.GetTemplate(templIt->get<std::string>());
    if (!templ) ctx.Fail("no template named '" + templIt->get<std::string>() + "'");
    // A template that holds a copy of itself, directly or through others, would never end.
    if (std::find(expanding_.begin(), expanding_.end(), templ->name) != expanding_.end())
      ctx.Fail("template '" + templ->name + "' contains a copy of itself");
    ctx.field.clear();
    std::vector<std::string> expanding = expanding_;
    expanding.push_back(templ->name);
    Builder inner(scene_, templ->file, std::shared_ptr<const json>(templ, &templ->description), std::move(expanding),
                  made_);
    object = &inner.Build(templ->description, parent, nullptr, parentPath, depth);
    for (auto& d : inner.deferred_) deferred_.push_back(std::move(d));
    object->name = name;
    instanceRoot = object;
  } else {
    object = &scene_.CreateObject(name, parent, false);
    made_->push_back({object, file_});
    object->source = std::shared_ptr<const json>(owner_, &desc);
    // "~" in paths means the outermost object this call builds: a template copy's root.
    if (!instanceRoot) instanceRoot = object;
  }
  if (!parent) roots.push_back(object);
  ctx.object = object;
  ctx.instanceRoot = instanceRoot;

  if (auto it = desc.find("tag"); it != desc.end()) {
    ctx.field = "tag";
    FieldCodec<std::string>::Decode(object->tag, *it, ctx);
  }
  if (auto it = desc.find("layer"); it != desc.end()) {
    ctx.field = "layer";
    FieldCodec<int>::Decode(object->layer, *it, ctx);
  }
  if (auto it = desc.find("active"); it != desc.end()) {
    ctx.field = "active";
    bool active = true;
    FieldCodec<bool>::Decode(active, *it, ctx);
    object->SetActive(active);
  }
  ApplyTransform(*object, desc, ctx);
  if (auto it = desc.find("components"); it != desc.end()) {
    ctx.field = "components";
    if (!it->is_array()) ctx.Fail("expected a list of components");
    for (const json& c : *it) ApplyComponent(*object, c, ctx);
  }
  if (auto it = desc.find("children"); it != desc.end()) {
    ctx.field = "children";
    if (!it->is_array()) ctx.Fail("expected a list of objects");
    for (const json& child : *it) {
      if (IsGridEntry(child)) BuildGrid(child, &object->transform(), instanceRoot, path, depth + 1);
      else Build(child, &object->transform(), instanceRoot, path, depth + 1);
    }
  }
  for (auto& d : ctx.deferred) deferred_.push_back(std::move(d));
  return *object;
}

// The cells' descriptions are made here, and live as long as the objects built from them (which
// keep their description for copies) through the same owner as the file's own.
void Builder::BuildGrid(const json& entry, Transform* parent, GameObject* instanceRoot, const std::string& parentPath,
                        int depth) {
  SourceFileScope sourceFile(file_, entry);
  LoadContext ctx = ContextFor(scene_, file_, parentPath, nullptr, instanceRoot);
  ctx.objectPath = parentPath + "/(grid)";
  auto cells = std::make_shared<std::pair<std::shared_ptr<const json>, json>>(owner_, json(ExpandGrid(entry, ctx)));
  Builder inner(scene_, file_, std::shared_ptr<const json>(cells, &cells->second), expanding_, made_);
  for (const json& cell : cells->second) inner.Build(cell, parent, instanceRoot, parentPath, depth);
  for (auto& d : inner.deferred_) deferred_.push_back(std::move(d));
}

void Builder::ApplyTransform(GameObject& object, const json& desc, LoadContext& ctx) {
  Transform& t = object.transform();
  if (auto it = desc.find("position"); it != desc.end()) {
    ctx.field = "position";
    glm::vec3 p;
    FieldCodec<glm::vec3>::Decode(p, *it, ctx);
    t.SetLocalPosition(p);
  }
  if (auto it = desc.find("rotation"); it != desc.end()) {
    ctx.field = "rotation";
    glm::quat q;
    FieldCodec<glm::quat>::Decode(q, *it, ctx);
    t.SetLocalRotation(q);
  }
  if (auto it = desc.find("scale"); it != desc.end()) {
    ctx.field = "scale";
    glm::vec3 s(1);
    if (it->is_number()) s = glm::vec3(DecodeFloat(*it, ctx));
    else FieldCodec<glm::vec3>::Decode(s, *it, ctx);
    t.SetLocalScale(s);
  }
  ctx.field.clear();
}

void Builder::ApplyComponent(GameObject& object, const json& desc, LoadContext& ctx) {
  ctx.field = "components";
  if (!desc.is_object()) ctx.Fail("expected a component description");
  auto typeIt = desc.find("type");
  if (typeIt == desc.end() || !typeIt->is_string()) ctx.Fail("a component needs a \"type\"");
  const std::string typeName = typeIt->get<std::string>();
  const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
  if (!type) ctx.Fail("unknown component type '" + typeName + "'");
  // On a template copy, an entry of a type the template already has changes that component.
  Component* component = type->FindOn(object);
  if (!component) {
    if (!type->create) ctx.Fail("component type '" + typeName + "' cannot be created on its own");
    for (const std::string& needed : type->required) {
      auto it = desc.find(needed);
      if (it == desc.end() || it->is_null()) {
        ctx.field = needed;
        ctx.Fail(typeName + " needs \"" + needed + "\" set: it cannot work without it");
      }
    }
    auto made = type->create();
    made->type = type;
    component = &object.AttachComponent(std::move(made));
  }
  CheckNote(desc, ctx);
  for (auto it = desc.begin(); it != desc.end(); ++it) {
    if (it.key() == "type" || it.key() == "note") continue;
    ctx.field = it.key();
    if (it.key() == "enabled") {
      bool enabled = true;
      FieldCodec<bool>::Decode(enabled, it.value(), ctx);
      component->SetEnabled(enabled);
      continue;
    }
    const FieldInfo* field = type->FindField(it.key());
    if (!field) ctx.Fail("unknown field of " + typeName);
    field->apply(*component, it.value(), ctx);
  }
  ctx.field.clear();
}

void Builder::ResolveDeferred() {
  // Resolutions may queue more (a list of structs holding references).
  for (size_t i = 0; i < deferred_.size(); ++i) {
    auto resolve = std::move(deferred_[i]);
    resolve();
  }
  deferred_.clear();
}

void Builder::Discard() {
  // Children were made after their parents: freeing backwards leaves every parent intact.
  for (auto it = made_->rbegin(); it != made_->rend(); ++it) scene_.DiscardUnadopted(*it->object);
  made_->clear();
  roots.clear();
}

std::string PlaceOf(const BuiltObject& built) {
  return built.file + ": object '" + built.object->transform().Path() + "'";
}

// Rules that need the whole built scene: each component's own check, and where the objects ended
// up (a position beyond a float's range, or a sum of them, leaves an object at infinity).
void CheckBuiltObjects(const BuiltObjects& made) {
  for (const BuiltObject& built : made) {
    const glm::mat4 world = built.object->transform().localToWorldMatrix();
    for (int column = 0; column < 4; ++column)
      for (int row = 0; row < 4; ++row)
        if (!std::isfinite(world[column][row]))
          throw SceneError(PlaceOf(built) + ": its place in the world is not a finite number (positions or scales too large)");
    for (const auto& component : built.object->components()) {
      if (!component->type || !component->type->check) continue;
      std::string problem = component->type->check(*component);
      if (!problem.empty()) throw SceneError(PlaceOf(built) + ": " + component->type->name + ": " + problem);
    }
  }
}

// Saved keys are built from object names; two components writing one key would share (and wipe)
// each other's progress. Only objects that live in the scene count: template copies made later
// build their keys where they are placed.
void CheckSavedKeysAreUnique(const BuiltObjects& made) {
  struct Writer {
    const BuiltObject* built;
    std::string type;
  };
  std::map<std::string, Writer> writers;
  for (const BuiltObject& built : made)
    for (const auto& component : built.object->components()) {
      if (!component->type || !component->type->savedKeys) continue;
      for (const std::string& key : component->type->savedKeys(*component)) {
        auto [it, added] = writers.emplace(key, Writer{&built, component->type->name});
        if (added) continue;
        throw SceneError(PlaceOf(*it->second.built) + " (" + it->second.type + ") and " + PlaceOf(built) + " (" +
                         component->type->name + ") would both write the saved key '" + key +
                         "'; give one of them another name");
      }
    }
}

std::vector<FloorPlace> FloorPlacesOf(const BuiltObjects& made) {
  std::vector<FloorPlace> places;
  places.reserve(made.size());
  for (const BuiltObject& built : made) places.push_back({built.object, built.file});
  return places;
}

// Builds a document whose includes are already expanded.
void LoadExpanded(Scene& scene, std::shared_ptr<const json> owned, const std::string& file) {
  const json& document = *owned;
  static const json kNoTemplates = json::object();
  const json& templates = document.contains("templates") ? document["templates"] : kNoTemplates;
  for (auto t = templates.begin(); t != templates.end(); ++t) {
    const std::string declaredIn = t->is_object() ? t->value(kSourceFileKey, file) : file;
    scene.AddTemplate(std::make_shared<Template>(Template{t.key(), declaredIn, t.value()}));
  }

  Builder builder(scene, file, owned);
  try {
    for (const json& desc : document.at("objects")) builder.Build(desc, nullptr, nullptr, "");
    builder.ResolveDeferred();
    CheckBuiltObjects(builder.made());
    CheckSavedKeysAreUnique(builder.made());
    CheckFloorSpacing(FloorPlacesOf(builder.made()));
    // Each template is built once, unwoken, so its mistakes show at load and not mid-game.
    for (auto t = templates.begin(); t != templates.end(); ++t) {
      const std::string declaredIn = t->is_object() ? t->value(kSourceFileKey, file) : file;
      Builder check(scene, declaredIn, owned, {t.key()});
      try {
        check.Build(t.value(), nullptr, nullptr, "");
        check.roots.front()->name = t.key();
        check.ResolveDeferred();
        CheckBuiltObjects(check.made());
      } catch (const SceneError& e) {
        check.Discard();
        throw SceneError(std::string(e.what()) + " (in template '" + t.key() + "')");
      }
      check.Discard();
    }
  } catch (...) {
    builder.Discard();
    throw;
  }
  scene.Adopt(builder.roots);
}

}  // namespace

void SceneLoader::LoadFile(Scene& scene, const std::string& path) {
  // Includes resolve inside the folder of the root file: the scene's own tree.
  const std::string folder = std::filesystem::path(path).parent_path().string();
  LoadExpanded(scene, std::make_shared<const json>(ExpandIncludes(ReadSceneFile(path), path, folder.empty() ? "." : folder)),
               path);
}

void SceneLoader::LoadString(Scene& scene, const std::string& text, const std::string& fileLabel) {
  LoadJson(scene, ParseSceneText(text, fileLabel), fileLabel);
}

void SceneLoader::LoadJson(Scene& scene, const json& document, const std::string& file) {
  LoadExpanded(scene, std::make_shared<const json>(ExpandIncludes(document, file, "")), file);
}

GameObject& SceneLoader::Instantiate(Scene& scene, const Template& templ, Transform* parent) {
  return Instantiate(scene, std::make_shared<const Template>(templ), parent);
}

GameObject& SceneLoader::Instantiate(Scene& scene, const TemplateRef& templ, Transform* parent) {
  Builder builder(scene, templ->file, std::shared_ptr<const json>(templ, &templ->description));
  GameObject* root = nullptr;
  try {
    root = &builder.Build(templ->description, parent, nullptr, parent ? parent->Path() : "");
    builder.ResolveDeferred();
  } catch (...) {
    builder.Discard();
    throw;
  }
  scene.Adopt(*root);
  return *root;
}

GameObject* SceneLoader::Clone(Scene& scene, const GameObject& original, Transform* parent) {
  if (!original.source) {
    Log::Error("Cannot copy '" + original.name + "': it was not built from a scene description");
    return nullptr;
  }
  auto templ = std::make_shared<const Template>(
      Template{original.name, "(copy of " + original.transform().Path() + ")", *original.source});
  return &Instantiate(scene, templ, parent);
}

GameObject* Instantiate(const TemplateRef& templ, Transform* parent) {
  if (!templ) {
    Log::Error("Instantiate: the template is missing");
    return nullptr;
  }
  try {
    return &SceneLoader::Instantiate(Engine::Instance().scene(), templ, parent);
  } catch (const SceneError& e) {
    Log::Error(e.what());
    return nullptr;
  }
}

GameObject* Instantiate(const TemplateRef& templ, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
  GameObject* object = Instantiate(templ, parent);
  if (object) {
    object->transform().SetPosition(position);
    object->transform().SetRotation(rotation);
  }
  return object;
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  try {
    return SceneLoader::Clone(Engine::Instance().scene(), original, parent);
  } catch (const SceneError& e) {
    Log::Error(e.what());
    return nullptr;
  }
}

}  // namespace grocer
