// windcharge simulate (its options: app/Usage.cpp, `windcharge simulate --help`).
// The bot plays the levels at a fixed step, as fast as the machine goes, K runs of each
// strategy in parallel (one world per thread, on every core unless --jobs says), shows
// its progress on standard error (one updating line on a terminal, plain lines
// otherwise), writes DIR/report.html and the CSV files (ReportWriter) and prints a summary
// table, with stalls and levels the bot could not finish flagged.
// With --compare it plays both content folders with the same plan, one after the other,
// and writes one report of the two side by side (CompareReport) with the files and fields
// that differ; its summary table flags the differences past the runs' spread.
// Exit status: 0 when the report is written (flags are findings, not failures), 2 for a
// bad argument (one line naming it), 1 when the run fails.
#pragma once
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/simulate/Simulation.h"

namespace app {

struct SimulateOptions {
    simulate::SimulationPlan plan;
    std::string outFolder = "simulation";
    std::optional<std::filesystem::path> content;
    std::optional<std::pair<std::filesystem::path, std::filesystem::path>> compare;  // A, B
    bool levelsGiven = false;  // without --levels: every authored level of the content
};

// Throws std::invalid_argument naming the argument.
SimulateOptions ParseSimulateOptions(const std::vector<std::string>& args);

// `args` are the words after "simulate". `errIsTerminal`: progress as one updating line.
int RunSimulate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal);

}  // namespace app
