#include "platform/scene_loader.h"

#include <fstream>
#include <sstream>

#include "platform/component_type.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace grocer {

namespace {

using nlohmann::json;

class Builder {
 public:
  // `expanding`: the templates whose copies are being built around this one, outermost first.
  Builder(Scene& scene, std::string file, std::vector<std::string> expanding = {},
          std::shared_ptr<std::vector<GameObject*>> made = std::make_shared<std::vector<GameObject*>>())
      : scene_(scene), file_(std::move(file)), expanding_(std::move(expanding)), made_(std::move(made)) {}

  GameObject& Build(const json& desc, Transform* parent, GameObject* instanceRoot, const std::string& parentPath);
  void ResolveDeferred();
  // Frees everything this build made (nested template copies too) after a failure. Nothing of it
  // ever woke, so it goes at once and the rest of the frame is left alone.
  void Discard();

  std::vector<GameObject*> roots;

 private:
  void ApplyTransform(GameObject& object, const json& desc, LoadContext& ctx);
  void ApplyComponent(GameObject& object, const json& desc, LoadContext& ctx);

  Scene& scene_;
  std::string file_;
  std::vector<std::function<void()>> deferred_;
  std::vector<std::string> expanding_;
  std::shared_ptr<std::vector<GameObject*>> made_;  // in creation order, shared with nested builds
};

const std::vector<std::string> kObjectKeys = {"name", "tag",        "layer",    "active",  "position",
                                              "rotation", "scale", "components", "children", "template"};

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
                           const std::string& parentPath) {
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
    Builder inner(scene_, templ->file, std::move(expanding), made_);
    object = &inner.Build(templ->description, parent, nullptr, parentPath);
    for (auto& d : inner.deferred_) deferred_.push_back(std::move(d));
    object->name = name;
    instanceRoot = object;
  } else {
    object = &scene_.CreateObject(name, parent, false);
    made_->push_back(object);
    object->source = std::make_shared<const json>(desc);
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
    for (const json& child : *it) Build(child, &object->transform(), instanceRoot, path);
  }
  for (auto& d : ctx.deferred) deferred_.push_back(std::move(d));
  return *object;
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
    if (it->is_number()) s = glm::vec3(it->get<float>());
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
    auto made = type->create();
    made->type = type;
    component = &object.AttachComponent(std::move(made));
  }
  for (auto it = desc.begin(); it != desc.end(); ++it) {
    if (it.key() == "type") continue;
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
  if (type->check) type->check(*component, ctx);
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
  for (auto it = made_->rbegin(); it != made_->rend(); ++it) scene_.DiscardUnadopted(**it);
  made_->clear();
  roots.clear();
}

json ParseFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw SceneError(path + ": cannot open the scene file");
  std::stringstream text;
  text << in.rdbuf();
  try {
    return json::parse(text.str());
  } catch (const json::parse_error& e) {
    // nlohmann reports a byte offset; turn it into a line for people.
    std::string s = text.str();
    size_t line = 1 + static_cast<size_t>(std::count(s.begin(), s.begin() + std::min(e.byte, s.size()), '\n'));
    throw SceneError(path + ": line " + std::to_string(line) + ": not valid JSON (" + e.what() + ")");
  }
}

}  // namespace

void SceneLoader::LoadFile(Scene& scene, const std::string& path) { LoadJson(scene, ParseFile(path), path); }

void SceneLoader::LoadString(Scene& scene, const std::string& text, const std::string& fileLabel) {
  json document;
  try {
    document = json::parse(text);
  } catch (const json::parse_error& e) {
    throw SceneError(fileLabel + ": not valid JSON (" + e.what() + ")");
  }
  LoadJson(scene, document, fileLabel);
}

void SceneLoader::LoadJson(Scene& scene, const json& document, const std::string& file) {
  LoadContext top = ContextFor(scene, file, "", nullptr, nullptr);
  if (!document.is_object()) top.Fail("a scene file is an object with \"objects\" and \"templates\"");
  for (auto it = document.begin(); it != document.end(); ++it)
    if (it.key() != "objects" && it.key() != "templates") top.Fail("unknown key '" + it.key() + "'");

  if (auto it = document.find("templates"); it != document.end()) {
    if (!it->is_object()) top.Fail("\"templates\" maps names to object descriptions");
    for (auto t = it->begin(); t != it->end(); ++t)
      scene.AddTemplate(std::make_shared<Template>(Template{t.key(), file, t.value()}));
  }

  Builder builder(scene, file);
  try {
    if (auto it = document.find("objects"); it != document.end()) {
      if (!it->is_array()) top.Fail("\"objects\" is a list of object descriptions");
      for (const json& desc : *it) builder.Build(desc, nullptr, nullptr, "");
    }
    builder.ResolveDeferred();
    // Each template is built once, unwoken, so its mistakes show at load and not mid-game.
    if (auto it = document.find("templates"); it != document.end())
      for (auto t = it->begin(); t != it->end(); ++t) {
        Builder check(scene, file, {t.key()});
        try {
          check.Build(t.value(), nullptr, nullptr, "");
          check.roots.front()->name = t.key();
          check.ResolveDeferred();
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

GameObject& SceneLoader::Instantiate(Scene& scene, const Template& templ, Transform* parent) {
  Builder builder(scene, templ.file);
  GameObject* root = nullptr;
  try {
    root = &builder.Build(templ.description, parent, nullptr, parent ? parent->Path() : "");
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
  Template templ{original.name, "(copy of " + original.transform().Path() + ")", *original.source};
  return &Instantiate(scene, templ, parent);
}

GameObject* Instantiate(const TemplateRef& templ, Transform* parent) {
  if (!templ) {
    Log::Error("Instantiate: the template is missing");
    return nullptr;
  }
  try {
    return &SceneLoader::Instantiate(Engine::Instance().scene(), *templ, parent);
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
