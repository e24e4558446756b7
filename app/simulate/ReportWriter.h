// ReportWriter: turns the bot's runs into DIR/report.html (self-contained: a summary
// table per level and strategy, and SVG charts) and CSV files of the same numbers:
// samples.csv, purchases.csv, milestones.csv, stalls.csv (one row per sample, purchase,
// level run and stall, each with its level, run and strategy).
#pragma once
#include <filesystem>
#include <string>

#include "app/simulate/SimulationResult.h"

namespace simulate {

struct LevelSummary {
    int levelNo = 0;
    std::string strategy;  // empty: every strategy
    int runs = 0;
    int finished = 0;
    double medianDone = 0, minDone = 0, maxDone = 0;  // over finished runs
    double medianFirstFull = 0;
    double medianTarget = 0;
    double medianPurchases = 0;
    double stallSeconds = 0;  // summed over runs
    std::string flags;        // what a designer should look at
    std::string settings;     // the level settings played, by name ("Level3", "Repeat1 Repeat3")
};

class ReportWriter {
public:
    // A stall this long or longer is flagged on its level.
    static constexpr double FlagStallSeconds = 60;

    // Empty `strategy`: over every strategy's runs.
    static LevelSummary Summarise(const SimulationResult& result, int levelNo, const std::string& strategy = {});
    static void Write(const SimulationResult& result, const std::filesystem::path& folder);
    static std::string Html(const SimulationResult& result);
};

}  // namespace simulate
