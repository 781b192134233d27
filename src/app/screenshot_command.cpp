// The script command `screenshot FILE`: saves what the store looks like at that moment, at the
// run's screen size, under the folder a script may write to (see ScriptOutputPath).
#include "app/script_commands.h"
#include "app/script_output_path.h"
#include "platform/input.h"
#include "platform/render/screenshot.h"

namespace grocer {

namespace {
ScriptCommandRegistrar screenshotCommand("screenshot", [](ScriptCommandContext& ctx) {
  auto fail = [&](const std::string& problem) {
    if (ctx.error) *ctx.error = "line " + std::to_string(ctx.line) + ": " + problem;
    return true;
  };
  if (ctx.words.size() != 1) return fail("screenshot needs one file name");
  std::filesystem::path file;
  std::string why;
  if (!ScriptOutputPath(ctx.files, ctx.words[0], file, why)) return fail("screenshot " + ctx.words[0] + ": " + why);
  bool mayReplace = ctx.files.asGiven || ctx.files.overwrite;
  std::error_code ec;
  if (!mayReplace && std::filesystem::is_regular_file(std::filesystem::symlink_status(file, ec)))
    return fail("screenshot " + ctx.words[0] +
                ": a file of that name is already there (--overwrite lets the script replace it)");
  if (!RenderScreenshot(file.string(), Input::screenWidth(), Input::screenHeight(), mayReplace))
    return fail("screenshot " + ctx.words[0] + ": " + LastScreenshotError());
  if (ctx.report) ctx.report("screenshot " + ctx.words[0]);
  return true;
});
}  // namespace

}  // namespace grocer
