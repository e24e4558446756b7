// windcharge: the game's executable. `windcharge --help` prints the usage (app/Usage.cpp).
// Every failure is one line "windcharge COMMAND: message" on standard error; the exit
// status is 2 for a command line the command cannot run with, 1 for a run that failed.
// Only a missing or unknown command adds the usage after its line.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "FrontEndCommands.h"
#include "app/CommandLine.h"
#include "app/SimulateCommand.h"
#include "app/TuneCommand.h"
#include "app/Usage.h"
#include "app/ValidateCommand.h"
#include "engine/io/TextExcerpt.h"
#include "game/GameTypes.h"

using namespace game;

namespace {

bool IsHelp(const std::string& arg) { return arg == "--help" || arg == "-h"; }

int UsageFailure(const std::string& message) {
    std::cerr << message << "\n" << app::UsageText();
    return 2;
}

int Help(const std::vector<std::string>& args) {
    if (args.size() > 2) return UsageFailure("windcharge help: expected at most one command");
    if (args.size() == 2 && !app::IsCommand(args[1]))
        return UsageFailure("windcharge help: unknown command '" + engine::TextExcerpt(args[1]) + "'");
    std::cout << app::UsageText(args.size() == 2 ? args[1] : std::string());
    return 0;
}

int Run(const std::string& command, const std::vector<std::string>& rest) {
    if (command == "play") return PlayGame(rest);
    if (command == "run") return RunHeadless(rest);
    if (command == "simulate") return app::RunSimulate(rest, std::cout, std::cerr, ::isatty(2) != 0);
    if (command == "tune") return app::RunTune(rest, std::cout, std::cerr);
    return app::RunValidate(rest, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return UsageFailure("windcharge: no command given");
    const std::string& command = args.front();
    if (IsHelp(command) || command == "help") return Help(args);
    if (!app::IsCommand(command))
        return UsageFailure("windcharge: unknown command '" + engine::TextExcerpt(command) + "'");
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (std::any_of(rest.begin(), rest.end(), IsHelp)) {
        std::cout << app::UsageText(command);
        return 0;
    }
    const std::string prefix = "windcharge " + command + ": ";
    try {
        // Content names the game's types: every command that reads it must know them.
        RegisterGameTypes();
        return Run(command, rest);
    } catch (const CommandLine::UsageError& e) {
        std::cerr << prefix << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << prefix << e.what() << "\n";
        return 1;
    }
}
