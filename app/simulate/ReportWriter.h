// ReportWriter: turns the bot's runs into DIR/report.html (self-contained: a summary
// table per level and strategy, and SVG charts) and CSV files of the same numbers:
// samples.csv, purchases.csv, milestones.csv, stalls.csv (one row per sample, purchase,
// level run and stall, each with its level, run and strategy).
#pragma once
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/simulate/SimulationResult.h"

namespace simulate {

// Runs drawn together on a chart under one legend entry: a strategy's, or one side's of a
// comparison.
struct RunGroup {
    std::string label;
    std::string colour;
    std::vector<const LevelRun*> runs;
};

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
    // `samplesWritten`: samples.csv came from a SampleStream already.
    static void Write(const SimulationResult& result, const std::filesystem::path& folder, bool samplesWritten = false);
    // The CSV files alone.
    static void WriteCsv(const SimulationResult& result, const std::filesystem::path& folder,
                         bool samplesWritten = false);
    static std::string Html(const SimulationResult& result);

    // A time as the CSV files hold it (to a tenth of a second): a median the report quotes is
    // the one a reader takes from the files.
    static double AsWritten(double seconds);
    // The page's head and style, and the title as its heading; the body follows.
    static std::string PageStart(const std::string& title);
    // Time to finish each level: per group a bar from the fastest to the slowest finished run
    // and a tick at the median, the groups side by side.
    static std::string CompletionChart(const std::string& title, const std::vector<RunGroup>& groups, int width,
                                       int height);
    // One level's currency (log scale), station fill and purchases, every group's runs on each
    // chart with its median run bold; `windmills`: a chart per group of its median run's
    // windmills by level. `heading` starts every title ("Level 3").
    static std::string LevelCharts(const std::string& heading, const std::vector<RunGroup>& groups, bool windmills,
                                   int width, int height);
    // Throws std::runtime_error naming the file when it cannot be written whole.
    static void WriteFile(const std::filesystem::path& path, const std::string& text);
};

// samples.csv written run by run as a simulation finishes them (in plan order), so that a
// long one never holds every sample: each run then keeps a thinned copy for the charts.
class SampleStream {
public:
    static constexpr std::size_t ChartPoints = 300;

    explicit SampleStream(const std::filesystem::path& folder);
    // Writes the run's rows, then thins its samples to ChartPoints.
    void Add(LevelRun& run);
    // samples.csv with its header, every row as wide as the widest.
    void Finish();

private:
    std::filesystem::path _path;
    std::filesystem::path _rowsPath;
    std::ofstream _rows;
    std::size_t _windmillLevels = 0;
};

}  // namespace simulate
