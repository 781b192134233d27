// The script command `show OBJECT-PATH`: switches a hidden object of the scene on, as the game
// does when it opens a panel (an offer, the day's end), so a script can look at a screen that
// play reaches only by chance or after a long time (tools/screens.sh).
#include "app/script_commands.h"
#include "platform/engine.h"
#include "platform/game_object.h"

namespace grocer {

namespace {
ScriptCommandRegistrar showCommand("show", [](ScriptCommandContext& ctx) {
  if (ctx.words.size() != 1) {
    *ctx.error = "show needs one object path";
    return true;
  }
  GameObject* object = Engine::Instance().scene().Find(ctx.words[0]);
  if (!object) {
    *ctx.error = "no object at '" + ctx.words[0] + "'";
    return true;
  }
  object->SetActive(true);
  return true;
});
}  // namespace

}  // namespace grocer
