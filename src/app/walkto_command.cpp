// The script command `walkto OBJECT-PATH`: steers the player (the object tagged "Player") to an
// object along the walkable area by holding the joystick towards the path's next turn, as a
// player's thumb would. The path is looked up when the line starts to run, so it may name an
// object made at run time ("Customer#1", see script_object_path.h), and the walk then follows that
// object wherever it goes. It ends when the player is there, when the object is gone, or after 30
// seconds of game time (reported, not an error: the way may be shut).
#include "app/script_commands.h"
#include "app/script_object_path.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/navigation/walk_steering.h"
#include "platform/time.h"

namespace grocer {

namespace {

constexpr float kTimeout = 30;  ///< seconds of fixed frames

GameObject* FindPlayer(Scene& scene) {
  for (GameObject* o : scene.AllObjects())
    if (o->CompareTag("Player") && !o->IsBeingDestroyed() && o->activeInHierarchy()) return o;
  return nullptr;
}

// The object the running walk goes to: found on the line's first frame, then followed.
Ref<GameObject>& WalkTarget() {
  static Ref<GameObject> target;
  return target;
}

ScriptCommandRegistrar walktoCommand("walkto", [](ScriptCommandContext& ctx) {
  auto fail = [&](const std::string& problem) {
    Input::ClearStickOverride();
    WalkTarget() = nullptr;
    if (ctx.error) *ctx.error = problem;
    return true;
  };
  if (ctx.words.size() != 1) return fail("walkto needs one object path");
  const std::string& path = ctx.words[0];
  Scene& scene = Engine::Instance().scene();
  auto finish = [&](const std::string& how) {
    Input::ClearStickOverride();
    WalkTarget() = nullptr;
    if (ctx.report) ctx.report("walkto " + path + ": " + how);
    return true;
  };
  if (ctx.framesRun == 0) {
    GameObject* found = FindScriptObject(scene, path);
    if (!found) return fail("walkto " + path + ": no such object");
    WalkTarget() = found;
  }
  GameObject* target = WalkTarget().Get();
  if (!target || target->IsBeingDestroyed()) return finish("gone");
  GameObject* player = FindPlayer(scene);
  if (!player) return fail("walkto " + path + ": no object tagged \"Player\"");

  WalkSteering steer = SteerTowards(*player, *target);
  if (steer.reached) return finish("reached");
  if (static_cast<float>(ctx.framesRun) * Time::kFixedStep >= kTimeout) return finish("timed out");
  Input::SetStickOverride(steer.stick);
  return false;
});

}  // namespace

}  // namespace grocer
