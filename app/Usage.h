// Usage: the one text of the command line's usage, printed by `windcharge --help`,
// `windcharge COMMAND --help` and after a usage error. The README and the commands point here.
#pragma once
#include <string>
#include <string_view>

namespace app {

// Every command's usage (`command` empty), or one command's; empty for an unknown command.
std::string UsageText(std::string_view command = {});
// True when `command` is one of play, run, simulate, validate.
bool IsCommand(std::string_view command);

}  // namespace app
