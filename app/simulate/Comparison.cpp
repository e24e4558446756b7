/*
 * Sets two simulation results side by side, one row per level and strategy that both of them
 * played. Compare pairs the runs, and CompareMeasure reduces them to a median per side, a
 * difference and a spread for each entry of the Measures table. Times are rounded as the CSV files
 * show them before any statistic is taken, so the figures can be recomputed from those files.
 * Flags then joins the finish counts and the measures past their spread into one text.
 */
#include "app/simulate/Comparison.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>

#include <fmt/format.h>

#include "app/simulate/ReportWriter.h"
#include "app/simulate/Statistics.h"

namespace simulate {
namespace {

struct Measure {
    const char* name;
    bool seconds;
    const char* more;  // B's median above A's
    const char* less;
    std::function<double(const LevelRun&, double maxSeconds)> value;
};

// An unfinished run counts as the full time allowed, which keeps it in the median as a slow run
// instead of dropping it.
double Ended(const LevelRun& r, double maxSeconds) { return r.levelDone.value_or(maxSeconds); }

const std::vector<Measure>& Measures() {
    // Built once, on the first call. The order here is the order of the measures in each row.
    static const std::vector<Measure> measures = {
        {"time to finish", true, "slower", "faster",
         [](const LevelRun& r, double most) { return ReportWriter::AsWritten(Ended(r, most)); }},
        {"first full station", true, "first full station later", "first full station sooner",
         [](const LevelRun& r, double most) {
             return ReportWriter::AsWritten(r.firstFullStation.value_or(Ended(r, most)));
         }},
        {"purchases", false, "more purchases", "fewer purchases",
         [](const LevelRun& r, double) { return static_cast<double>(r.purchases.size()); }},
        {"merges", false, "more merges", "fewer merges",
         [](const LevelRun& r, double) { return static_cast<double>(r.merges); }},
        {"stalled", true, "stalls longer", "stalls shorter",
         [](const LevelRun& r, double) {
             double stalled = 0;
             // Each stall is rounded before adding, to match the sum of the durations in
             // stalls.csv: two stalls of 1.04 s give 2.0, while rounding their total would give
             // 2.1.
             for (const Stall& s : r.stalls) stalled += ReportWriter::AsWritten(s.duration);
             return stalled;
         }},
    };
    return measures;
}

std::string SettingsNames(const std::vector<const LevelRun*>& runs) {
    // The set drops repeats and sorts the names: runs on b/hard.json and a/easy.json give "easy
    // hard".
    std::set<std::string> names;
    for (const LevelRun* r : runs)
        if (!r->settings.empty()) names.insert(std::filesystem::path(r->settings).stem().string());
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
}

MeasureComparison CompareMeasure(const Measure& m, const std::vector<const LevelRun*>& a,
                                 const std::vector<const LevelRun*>& b, double maxSeconds) {
    std::vector<double> valuesA, valuesB;
    for (const LevelRun* r : a) valuesA.push_back(m.value(*r, maxSeconds));
    for (const LevelRun* r : b) valuesB.push_back(m.value(*r, maxSeconds));
    MeasureComparison c;
    c.measure = m.name;
    c.seconds = m.seconds;
    c.a = Statistics::Median(valuesA);
    c.b = Statistics::Median(valuesB);
    // Taking the wider side keeps one steady side from making the other's ordinary scatter look
    // like a change: ranges of 4 and 10 s give a spread of 10 s.
    c.spread = std::max(Statistics::InterquartileRange(valuesA), Statistics::InterquartileRange(valuesB));
    // Both sides alike in every run: no spread, and any difference at all is past it.
    const double difference = c.Difference();
    // The 1e-9 absorbs binary rounding of decimal times, so a difference equal to the spread is
    // not flagged by accident.
    c.pastSpread = std::fabs(difference) > c.spread + 1e-9;
    if (c.pastSpread)
        c.flag = fmt::format("{} ({:+.{}f}{})", difference > 0 ? m.more : m.less, difference, m.seconds ? 1 : 0,
                             m.seconds ? " s" : "");
    return c;
}

}  // namespace

bool LevelComparison::Flagged() const { return !Flags().empty(); }

// The finish counts come first. Flagged tests this text for being empty, so anything added here
// also marks the row as flagged.
std::string LevelComparison::Flags() const {
    // Times past the time allowed are cut there: a run that stopped finishing is news whatever they say.
    std::string text = finishedA == finishedB
                           ? std::string()
                           : fmt::format("{} runs finished ({} of {} on B, {} on A)",
                                         finishedB < finishedA ? "fewer" : "more", finishedB, runs, finishedA);
    for (const MeasureComparison& m : measures)
        if (m.pastSpread) text += (text.empty() ? "" : "; ") + m.flag;
    return text;
}

std::vector<LevelComparison> Comparison::Compare(const SimulationResult& a, const SimulationResult& b,
                                                 double maxSeconds) {
    std::set<int> levels;
    for (int level : a.Levels()) levels.insert(level);
    for (int level : b.Levels()) levels.insert(level);
    // A's order is kept and the strategies found just in B follow.
    std::vector<std::string> strategies = a.Strategies();
    for (const std::string& s : b.Strategies())
        if (std::find(strategies.begin(), strategies.end(), s) == strategies.end()) strategies.push_back(s);

    std::vector<LevelComparison> rows;
    for (int level : levels)
        for (const std::string& strategy : strategies) {
            const auto runsA = a.RunsOf(level, strategy), runsB = b.RunsOf(level, strategy);
            // With one side empty there is nothing to compare, so the pair gets no row.
            if (runsA.empty() || runsB.empty()) continue;
            LevelComparison row;
            row.levelNo = level;
            row.strategy = strategy;
            // The larger count is used when the sides differ in runs; Flags prints it as the
            // total.
            row.runs = static_cast<int>(std::max(runsA.size(), runsB.size()));
            for (const LevelRun* r : runsA) row.finishedA += r->levelDone ? 1 : 0;
            for (const LevelRun* r : runsB) row.finishedB += r->levelDone ? 1 : 0;
            row.settingsA = SettingsNames(runsA);
            row.settingsB = SettingsNames(runsB);
            for (const Measure& m : Measures()) row.measures.push_back(CompareMeasure(m, runsA, runsB, maxSeconds));
            rows.push_back(std::move(row));
        }
    return rows;
}

}  // namespace simulate
