// The script command `screenshot FILE`: saves what the store looks like at that moment, at the
// run's screen size.
#include "app/script_commands.h"
#include "platform/input.h"
#include "platform/render/screenshot.h"

namespace grocer {

namespace {
ScriptCommandRegistrar screenshotCommand("screenshot", [](ScriptCommandContext& ctx) {
  if (ctx.words.size() != 1) {
    if (ctx.error) *ctx.error = "line " + std::to_string(ctx.line) + ": screenshot needs one file name";
    return true;
  }
  if (!RenderScreenshot(ctx.words[0], Input::screenWidth(), Input::screenHeight())) {
    if (ctx.error) *ctx.error = "line " + std::to_string(ctx.line) + ": screenshot " + ctx.words[0] + ": " + LastScreenshotError();
    return true;
  }
  if (ctx.report) ctx.report("screenshot " + ctx.words[0]);
  return true;
});
}  // namespace

}  // namespace grocer
