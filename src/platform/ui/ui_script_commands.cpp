// Script commands of the interface: "click UI-PATH" presses a button by its object path, "tap X Y"
// touches the screen at a normalised point (0..1 from the bottom-left) for one frame.
#include <string>

#include "app/script_commands.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui/button.h"

namespace grocer {

namespace {

bool ClickCommand(ScriptCommandContext& ctx) {
  if (ctx.words.size() != 1) {
    *ctx.error = "line " + std::to_string(ctx.line) + ": click needs one object path";
    return true;
  }
  const std::string& path = ctx.words[0];
  GameObject* object = Engine::Instance().scene().Find(path);
  Button* button = object ? object->GetComponent<Button>() : nullptr;
  if (!button) {
    *ctx.error = "line " + std::to_string(ctx.line) + ": no button at '" + path + "'";
    return true;
  }
  if (!button->Click() && ctx.report) ctx.report("click " + path + ": the button cannot be used now, ignored");
  return true;
}

bool TapCommand(ScriptCommandContext& ctx) {
  float x = 0, y = 0;
  try {
    if (ctx.words.size() != 2) throw std::invalid_argument("count");
    x = std::stof(ctx.words[0]);
    y = std::stof(ctx.words[1]);
  } catch (const std::exception&) {
    *ctx.error = "line " + std::to_string(ctx.line) + ": tap needs two numbers 0..1 (x from the left, y from the bottom)";
    return true;
  }
  glm::vec2 pixels(x * static_cast<float>(Input::screenWidth()), y * static_cast<float>(Input::screenHeight()));
  // Down for one frame, up on the next.
  Input::SetPointer(pixels, ctx.framesRun == 0);
  return ctx.framesRun >= 1;
}

const ScriptCommandRegistrar kClick("click", ClickCommand);
const ScriptCommandRegistrar kTap("tap", TapCommand);

}  // namespace

}  // namespace grocer
