// The script command `focus lost` / `focus gained`: the game window loses or gets the keyboard
// focus as when the player switches windows, through SDL's own event queue, so the pause while
// away can be played where no window manager sends focus events (a bare X server). The change
// has taken effect when the next command runs. Windowed runs only.
#include "app/script_commands.h"
#include "platform/window.h"

namespace grocer {

namespace {
ScriptCommandRegistrar focusCommand("focus", [](ScriptCommandContext& ctx) {
  auto fail = [&](const std::string& problem) {
    if (ctx.error) *ctx.error = problem;
    return true;
  };
  if (ctx.words.size() != 1 || (ctx.words[0] != "lost" && ctx.words[0] != "gained"))
    return fail("focus needs 'lost' or 'gained'");
  if (ctx.framesRun > 0) return true;  // the window has taken the event before this frame
  Window* window = Window::Current();
  if (!window) return fail("focus needs the game window; a headless run has none");
  std::string problem;
  if (!window->PushFocusEvent(ctx.words[0] == "gained", &problem)) return fail("focus " + ctx.words[0] + ": " + problem);
  if (ctx.report) ctx.report("focus " + ctx.words[0]);
  return false;
});
}  // namespace

}  // namespace grocer
