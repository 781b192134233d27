// Script command of the interface: "click UI-PATH" presses a button by its object path, as a tap
// on it would (nothing happens, with a line in the run's log, when the button cannot be used).
#include <string>

#include "app/script_commands.h"
#include "app/session_recorder.h"
#include "platform/engine.h"
#include "platform/ui/button.h"

namespace grocer {

namespace {

bool ClickCommand(ScriptCommandContext& ctx) {
  if (ctx.words.size() != 1) {
    *ctx.error = "click needs one object path";
    return true;
  }
  const std::string& path = ctx.words[0];
  GameObject* object = Engine::Instance().scene().Find(path);
  Button* button = object ? object->GetComponent<Button>() : nullptr;
  if (!button) {
    *ctx.error = "no button at '" + path + "'";
    return true;
  }
  SessionRecorder::NoteClick(path);
  if (!button->Click() && ctx.report) ctx.report("click " + path + ": the button cannot be used now, ignored");
  return true;
}

const ScriptCommandRegistrar kClick("click", ClickCommand);

}  // namespace

}  // namespace grocer
