/*
 * Turns a finished comparison of two simulations, A and B, into a folder of CSV files and one HTML
 * page. Nothing is simulated or compared here: medians, spreads and flags arrive already worked
 * out in ComparedSimulations, and the code only formats them. Write is the entry point; it saves
 * each side's runs through ReportWriter, then the text built by the CSV helpers and by Html. Html
 * in turn joins the changes table, the summary table and the charts, whose run groups point into
 * the compared results instead of copying them. The comparison must therefore stay alive and
 * unchanged while the page is being built.
 */
#include "app/simulate/CompareReport.h"

#include <algorithm>

#include <fmt/format.h>

#include "app/simulate/Bot.h"
#include "app/simulate/ReportWriter.h"
#include "app/simulate/SvgChart.h"

namespace simulate {
namespace {

// One colour per side, shared by the legend in the introduction and by the charts, so a curve can
// be matched to its side anywhere on the page.
const std::string ColourA = SvgChart::Colour(0);
const std::string ColourB = SvgChart::Colour(1);
// Three charts to a row in a window 1400 pixels wide, beside its scroll bar.
constexpr int ChartWidth = 420, ChartHeight = 260;

// A CSV cell: quoted when it holds a comma, a quote or a line break (JSON values do).
std::string Cell(const std::string& text) {
    // Text without any of the three characters goes out as it is, so plain names stay unquoted.
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string quoted = "\"";
    // A quote inside a quoted cell is doubled, as CSV readers expect: a"b becomes "a""b".
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// Up to ten significant digits without trailing zeros, so 12.5 stays 12.5. The CSV keeps more
// precision than the page, where Value rounds for reading.
std::string Number(double v) { return fmt::format("{:.10g}", v); }

std::string ComparisonCsv(const ComparedSimulations& c) {
    std::string csv =
        "level,strategy,measure,runs,finished_a,finished_b,median_a,median_b,difference,spread,past_spread\n";
    // One line per measure, so the level, strategy and run counts repeat: a level row with five
    // measures gives five lines. The argument order must follow the header above.
    for (const LevelComparison& row : c.levels)
        for (const MeasureComparison& m : row.measures)
            csv += fmt::format("{},{},{},{},{},{},{},{},{},{},{}\n", row.levelNo, row.strategy, m.measure, row.runs,
                               row.finishedA, row.finishedB, Number(m.a), Number(m.b), Number(m.Difference()),
                               Number(m.spread), m.pastSpread ? "yes" : "no");
    return csv;
}

std::string ChangesCsv(const ComparedSimulations& c) {
    std::string csv = "file,pointer,change,a,b\n";
    for (const FileChange& file : c.changes) {
        // A file without field changes still gets a line, with its kind in the change column and
        // the pointer, a and b cells left empty; the commas keep it at five columns.
        if (file.fields.empty()) csv += fmt::format("{},,{},,\n", Cell(file.file), file.kind);
        // A value present on one side only leaves the other side's cell empty.
        for (const FieldChange& f : file.fields)
            csv += fmt::format("{},{},{},{},{}\n", Cell(file.file), Cell(f.pointer), f.Kind(), Cell(f.a.value_or("")),
                               Cell(f.b.value_or("")));
    }
    return csv;
}

std::string ChangesTable(const ComparedSimulations& c) {
    if (c.changes.empty()) return "<p>No file differs: A and B are the same content.</p>\n";
    std::string html =
        "<table id=\"changes\"><tr><th>File</th><th>Field</th><th>Change</th><th>A</th><th>B</th></tr>\n";
    // Appends to html by reference, so whole-file changes and field changes share one row layout.
    auto row = [&](const std::string& file, const std::string& pointer, const std::string& kind, const std::string& a,
                   const std::string& b) {
        html += fmt::format(
            "<tr><td class=\"name\">{}</td><td class=\"value\">{}</td><td class=\"name\">{}</td>"
            "<td class=\"value\">{}</td><td class=\"value\">{}</td></tr>\n",
            Escape(file), Escape(pointer), kind, Escape(a), Escape(b));
    };
    for (const FileChange& file : c.changes) {
        // A whole-file change has no pointer or values to show, so the note, when there is one,
        // joins the kind in the Change column.
        if (file.fields.empty())
            row(file.file, "", file.note.empty() ? file.kind : file.kind + ": " + file.note, "", "");
        for (const FieldChange& f : file.fields)
            row(file.file, f.pointer, f.Kind(), f.a.value_or(""), f.b.value_or(""));
    }
    return html + "</table>\n";
}

// Settings that agree are shown once; those that differ appear as A's, a slash, then B's.
std::string SettingsCell(const LevelComparison& row) {
    return row.settingsA == row.settingsB ? row.settingsA : row.settingsA + " / " + row.settingsB;
}

// A row per level and strategy; per measure the two medians, their difference and the spread,
// the four cells highlighted when the difference is past the spread.
std::string SummaryTable(const ComparedSimulations& c) {
    // This return also guards the front() call below, which needs at least one row.
    if (c.levels.empty()) return "<p>No level was played on both sides.</p>\n";
    std::string html =
        "<table id=\"comparison\" class=\"compact\"><tr><th rowspan=\"2\">Level</th><th rowspan=\"2\">Settings</th>"
        "<th rowspan=\"2\">Strategy</th><th rowspan=\"2\">Runs</th><th rowspan=\"2\">Finished A / B</th>";
    std::string units;
    // The column headings come from the first row's measures, so every row must hold the same
    // measures in the same order or its cells land under the wrong heading. The second heading row
    // is gathered in units meanwhile, because it can only be written once the first is closed.
    for (const MeasureComparison& m : c.levels.front().measures) {
        html += fmt::format("<th colspan=\"4\">{}{}</th>", m.measure, m.seconds ? " (s)" : "");
        units += "<th>A</th><th>B</th><th>B&nbsp;&minus;&nbsp;A</th><th>spread</th>";
    }
    html += "<th rowspan=\"2\">Flags</th></tr>\n<tr>" + units + "</tr>\n";
    for (const LevelComparison& row : c.levels) {
        html += fmt::format(
            "<tr><td>{}</td><td class=\"settings\">{}</td><td class=\"name\">{}</td><td>{}</td><td>{} / {}</td>",
            row.levelNo, Escape(SettingsCell(row)), Escape(row.strategy), row.runs, row.finishedA, row.finishedB);
        for (const MeasureComparison& m : row.measures) {
            const char* cell = m.pastSpread ? "<td class=\"past\">" : "<td>";
            // The opening tag is argument 0 and is used four times, which gives the four cells of
            // a measure the same highlight. Only the difference asks for a sign.
            html += fmt::format("{0}{1}</td>{0}{2}</td>{0}{3}</td>{0}{4}</td>", cell, CompareReport::Value(m, m.a),
                                CompareReport::Value(m, m.b), CompareReport::Value(m, m.Difference(), true),
                                CompareReport::Value(m, m.spread));
        }
        html += fmt::format("<td class=\"flag\">{}</td></tr>\n", Escape(row.Flags()));
    }
    return html + "</table>\n";
}

// One side's runs of a level (0: every level) with one strategy.
RunGroup Side(const SimulationResult& result, const char* label, const std::string& colour, int levelNo,
              const std::string& strategy) {
    RunGroup group{label, colour, {}};
    // Stores pointers into result.runs, so the group is valid only while that vector lives and
    // isn't resized. Level numbers start at 1, which leaves 0 free to mean no filter.
    for (const LevelRun& r : result.runs)
        if (r.strategy == strategy && (levelNo == 0 || r.levelNo == levelNo)) group.runs.push_back(&r);
    return group;
}

// Each strategy once, in order of first appearance, which sets the order of the charts.
std::vector<std::string> Strategies(const ComparedSimulations& c) {
    std::vector<std::string> names;
    for (const LevelComparison& row : c.levels)
        if (std::find(names.begin(), names.end(), row.strategy) == names.end()) names.push_back(row.strategy);
    return names;
}

std::vector<int> Levels(const ComparedSimulations& c) {
    std::vector<int> levels;
    // Compares with the last level only, so rows of one level must be adjacent: 1, 1, 2 gives 1,
    // 2, but 1, 2, 1 would give level 1 two sections.
    for (const LevelComparison& row : c.levels)
        if (levels.empty() || levels.back() != row.levelNo) levels.push_back(row.levelNo);
    return levels;
}

}  // namespace

std::string CompareReport::Value(const MeasureComparison& m, double value, bool sign) {
    // No sign on no difference: a "+0.0" reads as a change.
    sign = sign && value != 0;
    // Seconds get one decimal, so 12.34 reads 12.3, or +12.3 as a difference. Other measures use
    // the shortest form: 3 reads 3, or +3.
    if (m.seconds) return sign ? fmt::format("{:+.1f}", value) : fmt::format("{:.1f}", value);
    return sign ? fmt::format("{:+g}", value) : fmt::format("{:g}", value);
}

void CompareReport::Write(const ComparedSimulations& compared, const std::filesystem::path& folder,
                          bool samplesWritten) {
    // The folder has to exist before the files are written into it. The file and subfolder names
    // used below are repeated in the closing note of Html, so change both together.
    std::filesystem::create_directories(folder);
    ReportWriter::WriteCsv(compared.a, folder / "a", samplesWritten);
    ReportWriter::WriteCsv(compared.b, folder / "b", samplesWritten);
    ReportWriter::WriteFile(folder / "comparison.csv", ComparisonCsv(compared));
    ReportWriter::WriteFile(folder / "changes.csv", ChangesCsv(compared));
    ReportWriter::WriteFile(folder / "report.html", Html(compared));
}

std::string CompareReport::Html(const ComparedSimulations& c) {
    std::string html = ReportWriter::PageStart(c.title);
    // The time limit and the stall length are filled in from the values in use, so the explanation
    // follows them when they change.
    html += fmt::format(
        "<p><b style=\"color:{}\">A</b>: {} &nbsp; <b style=\"color:{}\">B</b>: {}</p>\n"
        "<p class=\"note\">Both sides play the same plan with seed {}: run k of a level meets the same cars and "
        "prices on A and on B, so where the content is the same the runs are the same. Each value is the median "
        "over the runs; B &minus; A is the difference of the medians. <b>The spread is the larger of the two "
        "sides' interquartile ranges</b> (the middle half of the runs; quartiles interpolated between the sorted "
        "runs). A difference larger than the spread is past it: its cells are highlighted and it is flagged. A time a "
        "run "
        "never reached counts as the time the run ended: the level's finish, or the {:g} s allowed; fewer or more runs "
        "finished on B than on A is flagged of its own. A stall is a "
        "wait of {:g} s or more with nothing affordable, nothing to merge and no next level to take; "
        "<i>stalled</i> is a run's stalls together. On the charts B is drawn over A: where a run is the same on "
        "both sides, only B's curve shows.</p>\n",
        ColourA, Escape(c.nameA), ColourB, Escape(c.nameB), c.a.seed, c.maxSeconds, Bot::StallSeconds);
    html += "<h2>What changed from A to B</h2>\n" + ChangesTable(c);
    html += "<h2>Summary</h2>\n" + SummaryTable(c);

    const std::vector<std::string> strategies = Strategies(c);
    html +=
        "<h2>Time to finish</h2>\n<p class=\"note\">A bar from the fastest to the slowest finished run, a tick at "
        "the median.</p>\n<div class=\"charts\">";
    // Level 0 puts a strategy's runs of all levels in one chart. A comes before B here and in the
    // level charts, matching the introduction's statement that B is drawn over A.
    for (const std::string& strategy : strategies)
        html += ReportWriter::CompletionChart(
            strategy + ": time to finish each level",
            {Side(c.a, "A", ColourA, 0, strategy), Side(c.b, "B", ColourB, 0, strategy)}, ChartWidth, ChartHeight);
    html += "</div>\n";
    for (int level : Levels(c)) {
        std::string flags;
        // Each flagged strategy starts with its own line break, so the list reads as lines below
        // the word Flagged; a level with no flags gets no paragraph.
        for (const LevelComparison& row : c.levels)
            if (row.levelNo == level && row.Flagged())
                flags += fmt::format("<br>{}: {}", Escape(row.strategy), Escape(row.Flags()));
        html += fmt::format("<h2>Level {}</h2>\n", level);
        if (!flags.empty()) html += "<p class=\"flag\">Flagged" + flags + "</p>\n";
        // The strategies come from the whole comparison, so one that did not play this level still
        // gets a chart block, with empty groups.
        for (const std::string& strategy : strategies)
            html += "<div class=\"charts\">" +
                    ReportWriter::LevelCharts(
                        fmt::format("Level {}, {}", level, strategy),
                        {Side(c.a, "A", ColourA, level, strategy), Side(c.b, "B", ColourB, level, strategy)}, false,
                        ChartWidth, ChartHeight) +
                    "</div>\n";
    }
    // Closes the body and the page that PageStart opened, so nothing may be appended after it.
    html +=
        "<p class=\"note\">The table is in comparison.csv and the changed fields in changes.csv beside this file; "
        "each side's runs are in a/ and b/ (samples.csv, purchases.csv, milestones.csv, stalls.csv).</p>\n"
        "</body></html>\n";
    return html;
}

}  // namespace simulate
