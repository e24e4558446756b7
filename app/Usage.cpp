/*
 * Keeps the usage text of the commands in one table and answers from it. IsCommand looks a name up
 * there, and UsageText lays out one entry or all of them, so a new entry is both recognised and
 * printed without further changes here.
 */
#include "app/Usage.h"

#include <array>

namespace app {
namespace {

struct CommandUsage {
    std::string_view name;
    std::string_view usage;  // the first line after "usage: "/"       ", then its options
};

// Each usage text must end with a newline. UsageText cuts it line by line, and without a final
// newline find gives npos, npos + 1 wraps to 0, nothing is removed and the loop never ends.
constexpr std::array kCommands{
    CommandUsage{"play",
                 "windcharge play [--content DIR] [--size WxH] [--gles] [--data-dir DIR] [--full-screen]\n"
                 "                [--record FILE] [--developer] [--watch]\n"
                 "    the game in a window (F11 full screen, F12 a screenshot into the data folder);\n"
                 "    --developer: the backquote key opens the developer console; --watch (with --content):\n"
                 "    edits to DIR apply while the game plays, errors show in a panel (docs/live-reload.md)\n"},
    CommandUsage{"run",
                 "windcharge run --headless [--script FILE] [--frames N | --seconds S] [--seed N] [--dt S]\n"
                 "               [--data-dir DIR] [--content DIR] [--dump FILE] [--record FILE] [--replay FILE]\n"
                 "               [--screenshot PATH [--size WxH] [--gles] [--console]] [--audio-out FILE.wav]\n"
                 "               [--watch]\n"
                 "    the game with no window, at a fixed step, driven by a script (docs/scripting.md); without\n"
                 "    --frames, --seconds or a script it runs until the level is loaded and drawn once;\n"
                 "    --watch (with --content): frames keep real time, edits to DIR apply as they are saved, and\n"
                 "    with no script or length the run lasts until Ctrl+C\n"},
    CommandUsage{"simulate",
                 "windcharge simulate [--levels A-B] [--runs K] [--seed N] [--strategy cheapest|best-return|save|all]\n"
                 "                    [--out DIR] [--content DIR | --compare DIR_A DIR_B] [--dt S] [--max-seconds S]\n"
                 "                    [--jobs J]\n"
                 "    a bot plays the levels; a balance report in DIR/report.html (docs/simulate.md); with\n"
                 "    --compare, two contents side by side with the differences past the spread flagged\n"},
    CommandUsage{"tune",
                 "windcharge tune --content DIR --level N --target STRATEGY=LOW..HIGH [--field FILE#POINTER ...]\n"
                 "                [--runs K] [--seed N] [--jobs J] [--max-seconds S] [--write]\n"
                 "    values of a level's fields that put the strategy's median time inside the range, as JSON\n"
                 "    patches (docs/simulate.md); --write applies them to DIR\n"},
    CommandUsage{"validate",
                 "windcharge validate [DIR]\n"
                 "    check a content folder (or the embedded content): FILE:POINTER: message per problem\n"},
};

}  // namespace

// Compares the whole name, with case; an empty string matches no entry.
bool IsCommand(std::string_view command) {
    for (const CommandUsage& c : kCommands)
        if (c.name == command) return true;
    return false;
}

std::string UsageText(std::string_view command) {
    std::string text;
    for (const CommandUsage& c : kCommands) {
        // An empty command lets all entries through, in table order. An unknown one skips them
        // all, and the result stays empty.
        if (!command.empty() && c.name != command) continue;
        // Every line under "usage: ", so the options line up below their command.
        std::string_view lines = c.usage;
        for (bool first = true; !lines.empty(); first = false) {
            // One past the newline, so the line keeps its line break when it is copied.
            const std::size_t end = lines.find('\n') + 1;
            // Only the very first line of the result gets the label; the others get seven spaces,
            // the width of "usage: ". When all commands are listed, the second one therefore
            // starts with spaces as well.
            text += first && text.empty() ? "usage: " : "       ";
            text += lines.substr(0, end);
            lines.remove_prefix(end);
        }
    }
    // The general help line and the exit statuses belong to the full listing and are left out for
    // a single command.
    if (command.empty())
        text +=
            "       windcharge --help | windcharge COMMAND --help\n"
            "exit status: 0 done, 1 failed, 2 a usage error\n";
    return text;
}

}  // namespace app
