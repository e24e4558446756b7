// windcharge: the game's executable.
//   windcharge play [--content DIR] [--size WxH] [--gles] [--data-dir DIR] [--record FILE]
//                                      play the embedded content (or a content folder) in a window
//   windcharge run --headless [--script FILE] [--frames N | --seconds S] [--seed N] [--dt S]
//                  [--data-dir DIR] [--content DIR] [--dump FILE] [--screenshot PATH [--size WxH] [--gles] [--console]]
//                                      the play world with no window, scripted (docs/scripting.md)
//   windcharge simulate [--levels A-B] [--runs K] [--seed N] [--strategy NAME|all] [--out DIR] [--content DIR]
//                       [--compare DIR_A DIR_B] [--dt S] [--max-seconds S] [--jobs J]
//                                      the bot plays the levels; a balance report (docs/simulate.md)
//   windcharge tune --content DIR --level N --target S=LOW..HIGH   suggest level values that meet a time
//   windcharge validate [DIR]          check a content folder (or the embedded content)
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "FrontEndCommands.h"
#include "app/CommandLine.h"
#include "app/ContentSelection.h"
#include "app/SimulateCommand.h"
#include "app/TuneCommand.h"
#include "app/ValidateCommand.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/Scene.h"
#include "engine/core/HeadlessRunner.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: windcharge play [--content DIR] [--size WxH] [--gles] [--data-dir DIR] [--full-screen] [--record FILE]\n"
                 "       windcharge run --headless [--script FILE] [--frames N | --seconds S] [--seed N] [--dt S]\n"
                 "                         [--data-dir DIR] [--content DIR] [--dump FILE] [--record FILE] [--replay FILE]\n"
                 "                         [--screenshot PATH [--size WxH] [--gles] [--console]]\n"
                 "       windcharge simulate [--levels A-B] [--runs K] [--seed N] [--strategy cheapest|best-return|save|all]\n"
                 "                           [--out DIR] [--content DIR | --compare DIR_A DIR_B] [--dt S] [--max-seconds S]\n"
                 "                           [--jobs J]\n"
                 "       windcharge tune --content DIR --level N --target STRATEGY=LOW..HIGH [--field FILE#POINTER ...]\n"
                 "                       [--runs K] [--seed N] [--jobs J] [--max-seconds S] [--write]\n"
                 "       windcharge validate [DIR]\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        Usage();
        return 2;
    }
    std::string command = argv[1];
    try {
        // Content names the game's types: every command that reads it must know them.
        RegisterGameTypes();
        std::vector<std::string> rest(argv + 2, argv + argc);
        if (command == "play") return PlayGame(rest);
        if (command == "run") return RunHeadless(rest);
        if (command == "simulate") return app::RunSimulate(rest, std::cout, std::cerr, ::isatty(2) != 0);
        if (command == "validate") return app::RunValidate(rest, std::cout, std::cerr);
        if (command == "tune") return app::RunTune(rest, std::cout, std::cerr);
        std::fprintf(stderr, "windcharge: unknown command '%s'\n", command.c_str());
        Usage();
        return 2;
    } catch (const CommandLine::UsageError& e) {
        std::fprintf(stderr, "windcharge: %s\n", e.what());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "windcharge: %s\n", e.what());
        return 1;
    }
}
