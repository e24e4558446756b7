/*
 * Turns simulation results into CSV files and a self-contained HTML page, and answers the queries
 * by level and strategy that both are built on. Write makes the CSV files first, then the page,
 * whose table comes from Summarise and whose charts come from runs grouped by strategy. Seconds is
 * the shared format for times, and AsWritten feeds the same rounded values into the statistics.
 * SampleStream is the other way to produce samples.csv: Add appends a run's rows and thins its
 * samples, and Finish, called after the last Add, writes the final file.
 */
#include "app/simulate/ReportWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include <fmt/format.h>

#include "app/simulate/Bot.h"
#include "app/simulate/Statistics.h"
#include "app/simulate/SvgChart.h"

namespace simulate {

std::vector<int> SimulationResult::Levels() const {
    // The set gives each level once, in ascending order, whatever the order of the runs.
    std::set<int> levels;
    for (auto& r : runs) levels.insert(r.levelNo);
    return {levels.begin(), levels.end()};
}

std::vector<std::string> SimulationResult::Strategies() const {
    // Names keep the order of first appearance. StrategyGroups picks colours by position in this
    // list, so sorting it would change the colours.
    std::vector<std::string> names;
    for (auto& r : runs)
        if (std::find(names.begin(), names.end(), r.strategy) == names.end()) names.push_back(r.strategy);
    return names;
}

std::vector<const LevelRun*> SimulationResult::RunsOf(int levelNo, const std::string& strategy) const {
    std::vector<const LevelRun*> out;
    // An empty strategy matches every run of the level. The pointers lead into `runs`, so they
    // hold just as long as that vector is not changed.
    for (auto& r : runs)
        if (r.levelNo == levelNo && (strategy.empty() || r.strategy == strategy)) out.push_back(&r);
    return out;
}

namespace {

// Numbers are written the same way in the table and in the CSV files.
std::string Seconds(double s) { return fmt::format("{:.1f}", s); }
// A moment never reached becomes an empty cell, which stays distinct from a time of 0.0.
std::string Optional(const std::optional<double>& s) { return s ? Seconds(*s) : std::string{}; }

std::string SampleHeader(std::size_t windmillLevels) {
    std::string header = "level,run,strategy,time,currency,station_fill";
    // Columns count from 1: two levels add windmills_l1 and windmills_l2.
    for (std::size_t i = 0; i < windmillLevels; ++i) header += fmt::format(",windmills_l{}", i + 1);
    return header + "\n";
}

// One row of samples.csv, with `windmillLevels` counts (0 past the sample's own).
std::string SampleRow(const LevelRun& r, const Sample& s, std::size_t windmillLevels) {
    std::string row =
        fmt::format("{},{},{},{},{},{:.4f}", r.levelNo, r.run, r.strategy, Seconds(s.time), s.currency, s.stationFill);
    for (std::size_t i = 0; i < windmillLevels; ++i)
        row += fmt::format(",{}", i < s.windmillsByLevel.size() ? s.windmillsByLevel[i] : 0);
    return row;
}

// The width that samples.csv needs: the longest count list of any sample, or 0 when there are no
// samples.
std::size_t MaxWindmillLevels(const SimulationResult& result) {
    std::size_t n = 0;
    for (auto& r : result.runs)
        for (auto& s : r.samples) n = std::max(n, s.windmillsByLevel.size());
    return n;
}

}  // namespace

// Rounds by printing and reading back, so 12.34 becomes exactly the 12.3 that the CSV shows. Using
// the same formatter avoids a second rounding rule that could disagree at the halves.
double ReportWriter::AsWritten(double seconds) {
    const std::string text = Seconds(seconds);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

void ReportWriter::WriteFile(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps "\n" as it is on Windows too, so the files have the same bytes on each
    // platform.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error(path.string() + ": cannot write");
    out << text;
    if (!out) throw std::runtime_error(path.string() + ": write failed");
}

// Gathers one table row. Runs that missed a milestone are left out of that milestone's median but
// still count in `runs`, so medianDone speaks for the finished runs alone. A pair without runs
// comes back with runs at 0, which SummaryTable uses to skip it.
LevelSummary ReportWriter::Summarise(const SimulationResult& result, int levelNo, const std::string& strategy) {
    LevelSummary s;
    s.levelNo = levelNo;
    s.strategy = strategy;
    std::vector<double> done, firstFull, target, purchases;
    double longestStall = 0;
    std::set<std::string> settings;
    for (const LevelRun* r : result.RunsOf(levelNo, strategy)) {
        ++s.runs;
        if (!r->settings.empty()) settings.insert(std::filesystem::path(r->settings).stem().string());
        if (r->levelDone) {
            ++s.finished;
            done.push_back(AsWritten(*r->levelDone));
        }
        if (r->firstFullStation) firstFull.push_back(AsWritten(*r->firstFullStation));
        if (r->targetReached) target.push_back(AsWritten(*r->targetReached));
        purchases.push_back(static_cast<double>(r->purchases.size()));
        for (auto& st : r->stalls) {
            // The total covers all the runs, while the flag below looks at the longest single
            // stall: three stalls of 5 s give 15 s here and 5 s there.
            s.stallSeconds += AsWritten(st.duration);
            longestStall = std::max(longestStall, AsWritten(st.duration));
        }
    }
    // The guard is needed because min_element and max_element return the end iterator for an empty
    // list, which must not be dereferenced.
    if (!done.empty()) {
        s.medianDone = Statistics::Median(done);
        s.minDone = *std::min_element(done.begin(), done.end());
        s.maxDone = *std::max_element(done.begin(), done.end());
    }
    for (const std::string& name : settings) s.settings += (s.settings.empty() ? "" : " ") + name;
    s.medianFirstFull = Statistics::Median(firstFull);
    s.medianTarget = Statistics::Median(target);
    s.medianPurchases = Statistics::Median(purchases);
    std::vector<std::string> flags;
    if (s.finished < s.runs) flags.push_back(fmt::format("{} of {} runs did not finish", s.runs - s.finished, s.runs));
    if (longestStall >= FlagStallSeconds) flags.push_back(fmt::format("stall of {} s", Seconds(longestStall)));
    for (std::size_t i = 0; i < flags.size(); ++i) s.flags += (i ? "; " : "") + flags[i];
    return s;
}

void ReportWriter::Write(const SimulationResult& result, const std::filesystem::path& folder, bool samplesWritten) {
    // Must come first: it creates the folder that the page is then written into.
    WriteCsv(result, folder, samplesWritten);
    WriteFile(folder / "report.html", Html(result));
}

// With `samplesWritten` the samples.csv already in the folder is left alone. SampleStream::Add may
// have thinned the samples held in memory, so writing them again would replace the full rows with
// fewer.
void ReportWriter::WriteCsv(const SimulationResult& result, const std::filesystem::path& folder, bool samplesWritten) {
    std::filesystem::create_directories(folder);
    // One width for the whole file, so rows from runs with fewer windmill levels still line up
    // with the header.
    std::size_t levels = MaxWindmillLevels(result);

    std::string samples = SampleHeader(levels);
    std::string purchases = "level,run,strategy,time,kind,price\n";
    std::string milestones = "level,run,strategy,first_full_station,target_reached,level_done,merges,settings\n";
    std::string stalls = "level,run,strategy,start,duration\n";
    for (auto& r : result.runs) {
        if (!samplesWritten)
            for (auto& s : r.samples) samples += SampleRow(r, s, levels) + "\n";
        for (auto& p : r.purchases)
            purchases +=
                fmt::format("{},{},{},{},{},{}\n", r.levelNo, r.run, r.strategy, Seconds(p.time), p.kind, p.price);
        milestones +=
            fmt::format("{},{},{},{},{},{},{},{}\n", r.levelNo, r.run, r.strategy, Optional(r.firstFullStation),
                        Optional(r.targetReached), Optional(r.levelDone), r.merges, r.settings);
        for (auto& st : r.stalls)
            stalls +=
                fmt::format("{},{},{},{},{}\n", r.levelNo, r.run, r.strategy, Seconds(st.start), Seconds(st.duration));
    }
    if (!samplesWritten) WriteFile(folder / "samples.csv", samples);
    WriteFile(folder / "purchases.csv", purchases);
    WriteFile(folder / "milestones.csv", milestones);
    WriteFile(folder / "stalls.csv", stalls);
}

namespace {

// What the purchase marks' rows mean.
double KindRow(const std::string& kind) { return kind == "windmill" ? 1.0 : kind == "income" ? 2.0 : 3.0; }

// A run's currency never reads below 1 on the log axis.
double LogCurrency(long long c) { return static_cast<double>(std::max(1LL, c)); }

// The run whose finishing time is the median of its strategy's (unfinished runs count as slowest).
const LevelRun& MedianRun(std::vector<const LevelRun*> runs) {
    // The vector is a copy, so sorting leaves the caller's order alone. A stable sort keeps runs
    // with equal times in their given order, which makes the choice repeatable.
    std::stable_sort(runs.begin(), runs.end(), [](const LevelRun* a, const LevelRun* b) {
        // 1e300 stands for "not finished" and sorts after any real time.
        return a->levelDone.value_or(1e300) < b->levelDone.value_or(1e300);
    });
    // Takes the lower middle for an even count: index 1 of 4 runs, index 2 of 5. The list must not
    // be empty, since size() - 1 would wrap around; LevelCharts skips empty groups first.
    return *runs[(runs.size() - 1) / 2];
}

std::string SummaryTable(const SimulationResult& result) {
    std::string html =
        "<table id=\"summary\"><tr><th>Level</th><th>Settings</th><th>Strategy</th><th>Runs</th><th>Finished</th>"
        "<th>Median time to finish (s)</th><th>Min (s)</th><th>Max (s)</th><th>First full station (s)</th>"
        "<th>Target reached (s)</th><th>Purchases</th><th>Stalled, all runs (s)</th><th>Flags</th></tr>\n";
    for (int level : result.Levels())
        for (const std::string& strategy : result.Strategies()) {
            LevelSummary s = ReportWriter::Summarise(result, level, strategy);
            // The loops cover each level with each strategy, and a strategy may not have played
            // this level.
            if (s.runs == 0) continue;
            html += fmt::format(
                "<tr><td>{}</td><td class=\"settings\">{}</td><td "
                "class=\"name\">{}</td><td>{}</td><td>{}</td><td>{}</td>"
                "<td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td class=\"flag\">{}</td></tr>\n",
                s.levelNo, Escape(s.settings), Escape(s.strategy), s.runs, s.finished, Seconds(s.medianDone),
                Seconds(s.minDone), Seconds(s.maxDone), Seconds(s.medianFirstFull), Seconds(s.medianTarget),
                fmt::format("{:g}", s.medianPurchases), Seconds(s.stallSeconds), Escape(s.flags));
        }
    return html + "</table>\n";
}

// A strategy's runs of every level, in the strategy's colour.
std::vector<RunGroup> StrategyGroups(const SimulationResult& result, int levelNo = 0) {
    // Level 0 stands for all levels. A strategy without runs on the level still gets its group, so
    // the positions and colours stay the same from one level's charts to the next.
    std::vector<RunGroup> groups;
    const auto strategies = result.Strategies();
    for (std::size_t k = 0; k < strategies.size(); ++k) {
        RunGroup group{strategies[k], SvgChart::Colour(k), {}};
        for (const LevelRun& r : result.runs)
            if (r.strategy == strategies[k] && (levelNo == 0 || r.levelNo == levelNo)) group.runs.push_back(&r);
        groups.push_back(std::move(group));
    }
    return groups;
}

}  // namespace

// Draws a range from fastest to slowest, with the median, for each group on each level. Unfinished
// runs are left out, and a level that no run of the group finished gets no bar.
std::string ReportWriter::CompletionChart(const std::string& title, const std::vector<RunGroup>& groups, int width,
                                          int height) {
    SvgChart chart(title, "level", "seconds");
    chart.SetXStep(1);
    // At least 1, so that no groups at all does not divide by zero below.
    const double count = static_cast<double>(std::max<std::size_t>(1, groups.size()));
    const double barWidth = 0.6 / count;
    for (std::size_t k = 0; k < groups.size(); ++k) {
        // A series without points that carries the group's name and colour; the ranges added below
        // have an empty label, so the name is not repeated for each level.
        chart.Add({groups[k].label, groups[k].colour, {}});
        std::map<int, std::vector<double>> done;
        for (const LevelRun* r : groups[k].runs)
            if (r->levelDone) done[r->levelNo].push_back(AsWritten(*r->levelDone));
        for (const auto& [level, times] : done) {
            // Centres the groups' bars on the level's number. With two groups barWidth is 0.3, so
            // level 3 gets its bars at 2.85 and 3.15.
            const double x = level + (static_cast<double>(k) - (count - 1) / 2) * barWidth;
            chart.AddRange(x, *std::min_element(times.begin(), times.end()), Statistics::Median(times),
                           *std::max_element(times.begin(), times.end()), "", groups[k].colour);
        }
    }
    return chart.Render(width, height);
}

// Draws currency, station fill and purchases with all groups on the same axes and, when
// `windmills` is set, one more chart per group for its median run. The result is the charts'
// markup one after another, which the caller wraps in its own container.
std::string ReportWriter::LevelCharts(const std::string& heading, const std::vector<RunGroup>& groups, bool windmills,
                                      int width, int height) {
    SvgChart currency(heading + ": currency", "seconds", "currency (log scale)");
    currency.SetLogY(true);
    SvgChart fill(heading + ": station fill", "seconds", "stored / capacity");
    fill.SetYRange(0, 1);
    SvgChart bought(heading + ": purchases", "seconds", "");
    // Half a row of room on either side of rows 1 to 3, so the shifted marks stay inside the plot.
    bought.SetYRange(0.5, 3.5);
    // The ticks must agree with KindRow, which places the marks: windmill 1, income 2 and any
    // other kind 3.
    bought.SetYTicks({{1, "windmill"}, {2, "income"}, {3, "next level"}});
    std::string windmillCharts;
    const double count = static_cast<double>(groups.size());
    for (std::size_t k = 0; k < groups.size(); ++k) {
        const RunGroup& group = groups[k];
        if (group.runs.empty()) continue;
        // The reference is to the run itself, not to MedianRun's own list, so it outlives that
        // call and can be compared by address below.
        const LevelRun& median = MedianRun(group.runs);
        for (const LevelRun* r : group.runs) {
            // The group's median run stands out and names the group; the others are faint.
            const bool main = r == &median;
            ChartSeries c{main ? group.label : "", group.colour, {}, false, main ? 2.0 : 1.0, main ? 1.0 : 0.3};
            // Copied before any points are added, so both curves share the same style and start
            // empty.
            ChartSeries f = c;
            for (auto& s : r->samples) {
                c.points.push_back({s.time, LogCurrency(s.currency)});
                f.points.push_back({s.time, s.stationFill});
            }
            currency.Add(std::move(c));
            fill.Add(std::move(f));
            // Moves each group's marks a little off the row so they do not cover each other: two
            // groups sit at -0.075 and +0.075.
            const double offset = (static_cast<double>(k) - (count - 1) / 2) * 0.15;
            ChartSeries marks{main ? group.label : "", group.colour, {}, true};
            for (auto& p : r->purchases) marks.points.push_back({p.time, KindRow(p.kind) + offset});
            bought.Add(std::move(marks));
        }
        if (!windmills) continue;
        SvgChart chart(fmt::format("{} windmills by level: {}, run {}", heading, group.label, median.run), "seconds",
                       "windmills");
        chart.SetWholeY(true);
        std::size_t kinds = 0;
        // The count lists may differ in length between samples, so the longest decides how many
        // curves there are; shorter samples read as 0 below.
        for (auto& s : median.samples) kinds = std::max(kinds, s.windmillsByLevel.size());
        for (std::size_t w = 0; w < kinds; ++w) {
            ChartSeries series{fmt::format("Lv{}", w + 1), SvgChart::Colour(w), {}};
            // Counts jump from one whole number to the next, so the curve is drawn in steps, not
            // slopes.
            series.steps = true;
            for (auto& s : median.samples)
                series.points.push_back({s.time, w < s.windmillsByLevel.size() ? double(s.windmillsByLevel[w]) : 0.0});
            chart.Add(std::move(series));
        }
        windmillCharts += chart.Render(440, 260);
    }
    return currency.Render(width, height) + fill.Render(width, height) + bought.Render(width, height) + windmillCharts;
}

std::string ReportWriter::PageStart(const std::string& title) {
    // Braces are doubled because fmt reads single ones as fields; a CSS rule added here needs the
    // same. {0} puts the escaped title in both the head and the heading. The body is left open, so
    // the caller has to close it, as Html does.
    return fmt::format(
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>{0}</title>\n"
        "<style>body{{font-family:sans-serif;margin:24px;color:#222}}table{{border-collapse:collapse}}"
        "td,th{{border:1px solid #ccc;padding:4px 10px;text-align:right}}th{{background:#f3f3f3}}"
        "td.name{{text-align:left;white-space:nowrap}}td.flag{{min-width:9em}}td.settings{{text-align:left;font-size:"
        "smaller;max-width:9em}}.flag{{color:#b00;text-align:left}}.charts{{display:flex;flex-wrap:wrap;gap:12px}}"
        "h2{{margin-top:32px}}p.note{{color:#555;max-width:70em}}"
        "td.past{{background:#fbd5d0;font-weight:bold}}table.compact td,table.compact th{{padding:2px "
        "4px;font-size:13px}}table.compact "
        "th{{text-align:center}}td.value{{text-align:left;font-family:monospace;max-width:40em;overflow-wrap:anywhere}}"
        "</style></head><body>\n<h1>{0}</h1>\n",
        Escape(title));
}

std::string ReportWriter::Html(const SimulationResult& result) {
    std::string html = PageStart(result.title);
    html += fmt::format(
        "<p>Seed {}, {} level runs. Times are seconds of game time from the level's start; a level is "
        "finished when the bot takes the next level. A stall is a wait of {:g} s or more with nothing "
        "affordable, nothing to merge and no next level to take; stalls of {:g} s or more are flagged.</p>\n",
        result.seed, result.runs.size(), Bot::StallSeconds, FlagStallSeconds);
    html += "<h2>Summary</h2>\n" + SummaryTable(result);
    html += "<div class=\"charts\">" +
            CompletionChart("Time to finish each level (bar: fastest to slowest run, tick: median)",
                            StrategyGroups(result), 900, 320) +
            "</div>\n";
    for (int level : result.Levels())
        html += fmt::format("<h2>Level {}</h2>\n<div class=\"charts\">{}</div>\n", level,
                            LevelCharts(fmt::format("Level {}", level), StrategyGroups(result, level), true, 640, 320));
    html +=
        "<p class=\"note\">The numbers above are in samples.csv, purchases.csv, milestones.csv and stalls.csv "
        "beside this file.</p>\n</body></html>\n";
    return html;
}

// --- samples written as the runs finish -------------------------------------------------------

SampleStream::SampleStream(const std::filesystem::path& folder)
    : _path(folder / "samples.csv"),
      _rowsPath(folder / "samples.csv.part"),
      _rows(_rowsPath, std::ios::binary | std::ios::trunc) {
    if (!_rows) throw std::runtime_error(_rowsPath.string() + ": cannot write");
}

// Writes all the run's rows first and thins its samples afterwards, so the file keeps each step
// while memory holds at most ChartPoints samples per run. The caller's run is changed.
void SampleStream::Add(LevelRun& run) {
    for (const Sample& s : run.samples) {
        // The row is only as wide as this sample, since a later run may still raise the maximum;
        // Finish fills in the missing columns.
        _rows << SampleRow(run, s, s.windmillsByLevel.size()) << "\n";
        _windmillLevels = std::max(_windmillLevels, s.windmillsByLevel.size());
    }
    if (!_rows) throw std::runtime_error(_rowsPath.string() + ": write failed");
    // The charts need the curve's shape, not every step of it; the last sample stays.
    if (run.samples.size() > ChartPoints) {
        std::vector<Sample> kept;
        // Spreads the kept indices evenly from the first to the last: 9 samples down to 5 points
        // gives a step of 2 and keeps 0, 2, 4, 6 and 8. The step is above 1 here, so no index
        // comes up twice and no sample is moved from twice.
        const double step = static_cast<double>(run.samples.size() - 1) / static_cast<double>(ChartPoints - 1);
        for (std::size_t i = 0; i < ChartPoints; ++i)
            kept.push_back(
                std::move(run.samples[static_cast<std::size_t>(std::lround(static_cast<double>(i) * step))]));
        run.samples = std::move(kept);
    }
}

// Builds samples.csv from the .part file. The header needs the largest windmill count, which is
// known just after the last run, hence the second pass.
void SampleStream::Finish() {
    // Closing flushes the buffered rows; without it the reader below could miss the last ones.
    _rows.close();
    std::ifstream rows(_rowsPath, std::ios::binary);
    std::ofstream out(_path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error(_path.string() + ": cannot write");
    out << SampleHeader(_windmillLevels);
    // Every row as wide as the widest: the runs' levels may allow fewer windmill levels.
    const std::size_t columns = 6 + _windmillLevels;
    for (std::string line; std::getline(rows, line);) {
        out << line;
        // Commas plus one is the number of fields in the row. With three windmill levels the file
        // has 9 columns, so a row holding one count has 7 and gets ",0" twice.
        for (std::size_t n = static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1; n < columns; ++n)
            out << ",0";
        out << "\n";
    }
    // Checked before the removal, so a failure seen here leaves the .part file in place.
    if (!out) throw std::runtime_error(_path.string() + ": write failed");
    // Windows does not delete a file that is still open this way, so the reader is closed first.
    rows.close();
    std::filesystem::remove(_rowsPath);
}

}  // namespace simulate
