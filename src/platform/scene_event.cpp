/*
 * Decodes a list of calls from scene JSON and runs them when the event fires. Decode checks each
 * entry's keys, component type, method and argument up front, so Invoke mainly has to cope with
 * what can change later: a target that is gone or lacks the component. Both rely on a null type
 * marking a built-in GameObject call.
 */
#include "platform/scene_event.h"

#include "platform/component_type.h"
#include "platform/log.h"

namespace grocer {

namespace {

// Calls every object understands, whatever its components.
bool CallOnGameObject(GameObject& object, const std::string& method, const nlohmann::json& arg) {
  if (method == "SetActive") {
    // get throws on a non-boolean. Decode refuses such an arg for SetActive, so calls built in
    // code must keep to the same rule.
    object.SetActive(arg.get<bool>());
    return true;
  }
  return false;
}

}  // namespace

void SceneEvent::Invoke() {
  // Copy: a call may change this event's own listeners.
  std::vector<SceneCall> snapshot = calls;
  for (const SceneCall& call : snapshot) {
    GameObject* target = call.target.Get();
    if (!target) continue;
    if (!call.type) {
      CallOnGameObject(*target, call.method, call.arg);
      continue;
    }
    Component* component = call.type->FindOn(*target);
    const MethodInfo* method = call.type->FindMethod(call.method);
    if (!component || !method) {
      Log::Warning("Scene call skipped: " + target->transform().Path() + " has no " + call.type->name);
      continue;
    }
    method->invoke(*component, call.arg);
  }
  // Reached even when scene calls above were skipped.
  runtime_.Invoke();
}

void FieldCodec<SceneEvent>::Decode(SceneEvent& out, const nlohmann::json& v, LoadContext& ctx) {
  out.calls.clear();
  if (v.is_null()) return;
  if (!v.is_array()) ctx.Fail("expected a list of calls");
  // Sized once, so the reference to each entry taken below stays valid.
  out.calls.resize(v.size());
  const std::string field = ctx.field;
  for (size_t i = 0; i < v.size(); ++i) {
    // With a field of onBuy, the second call is reported as onBuy[1] and its argument as
    // onBuy[1].arg.
    ctx.field = field + "[" + std::to_string(i) + "]";
    const nlohmann::json& c = v[i];
    if (!c.is_object()) ctx.Fail("expected {\"target\", \"component\", \"call\"}");
    for (auto it = c.begin(); it != c.end(); ++it)
      if (it.key() != "target" && it.key() != "component" && it.key() != "call" && it.key() != "arg")
        ctx.Fail("unknown key '" + it.key() + "' in a call");
    if (!c.contains("target") || !c.contains("call") || !c["call"].is_string())
      ctx.Fail("a call needs a \"target\" and a \"call\"");
    SceneCall& call = out.calls[i];
    call.method = c["call"].get<std::string>();
    // A missing arg becomes null, which is refused below if the method takes one.
    call.arg = c.value("arg", nlohmann::json());
    std::string typeName = c.value("component", std::string("GameObject"));
    if (typeName == "GameObject") {
      if (call.method != "SetActive") ctx.Fail("GameObject has no scene method '" + call.method + "'");
      if (!call.arg.is_boolean()) ctx.Fail("GameObject.SetActive needs \"arg\": true or false");
    } else {
      call.type = ComponentRegistry::Instance().Find(typeName);
      // Fail must not return here, since type is dereferenced next.
      if (!call.type) ctx.Fail("unknown component type '" + typeName + "'");
      const MethodInfo* method = call.type->FindMethod(call.method);
      if (!method) ctx.Fail(typeName + " has no scene method '" + call.method + "'");
      if (method->takesArgument && call.arg.is_null()) ctx.Fail(typeName + "." + call.method + " needs an \"arg\"");
      if (method->checkArgument) {
        ctx.field += ".arg";
        method->checkArgument(call.arg, ctx);
        // Drops the .arg suffix, so a bad target is not blamed on the argument.
        ctx.field = field + "[" + std::to_string(i) + "]";
      }
    }
    FieldCodec<Ref<GameObject>>::Decode(call.target, c["target"], ctx);
  }
  ctx.field = field;
}

}  // namespace grocer
