/*
 * Keeps one table from command name to function, shared by Register and Find.
 */
#include "app/script_commands.h"

namespace grocer {

namespace {
// Built on the first call, so registrars in static initialisers can use it whatever their order.
std::map<std::string, ScriptCommandFn>& Commands() {
  static std::map<std::string, ScriptCommandFn> commands;
  return commands;
}
}  // namespace

// A name registered again replaces the earlier function.
void ScriptCommands::Register(const std::string& name, ScriptCommandFn fn) { Commands()[name] = std::move(fn); }

const ScriptCommandFn* ScriptCommands::Find(const std::string& name) {
  auto it = Commands().find(name);
  return it == Commands().end() ? nullptr : &it->second;
}

}  // namespace grocer
