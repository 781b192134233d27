// The script command `walkto OBJECT-PATH`: steers the player (the object tagged "Player") to an
// object along the walkable area by holding the joystick towards the path's next turn, as a
// player's thumb would. It ends when the player is there, or after 30 seconds of game time
// (reported, not an error: the way may be shut).
#include "app/script_commands.h"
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

ScriptCommandRegistrar walktoCommand("walkto", [](ScriptCommandContext& ctx) {
  auto fail = [&](const std::string& problem) {
    Input::ClearStickOverride();
    if (ctx.error) *ctx.error = problem;
    return true;
  };
  if (ctx.words.size() != 1) return fail("walkto needs one object path");
  const std::string& path = ctx.words[0];
  Scene& scene = Engine::Instance().scene();
  GameObject* target = scene.Find(path);
  if (!target) return fail("walkto " + path + ": no such object");
  GameObject* player = FindPlayer(scene);
  if (!player) return fail("walkto " + path + ": no object tagged \"Player\"");

  auto finish = [&](const std::string& how) {
    Input::ClearStickOverride();
    if (ctx.report) ctx.report("walkto " + path + ": " + how);
    return true;
  };
  WalkSteering steer = SteerTowards(*player, *target);
  if (steer.reached) return finish("reached");
  if (static_cast<float>(ctx.framesRun) * Time::kFixedStep >= kTimeout) return finish("timed out");
  Input::SetStickOverride(steer.stick);
  return false;
});

}  // namespace

}  // namespace grocer
