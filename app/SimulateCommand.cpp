/*
 * Plays bot simulations from a command line and writes their report, for one content or for two
 * compared. The arguments become a plan, the contents are loaded, a missing level range is filled
 * in from them, and only then is the output folder made and the plan played. Play runs one content
 * and streams its samples to disk; Compare calls it once for each side and sets the results
 * against each other. Progress goes to the error stream, while the summary and the report's path
 * go to the output stream.
 */
#include "app/SimulateCommand.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <charconv>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <thread>

#include "CommandLine.h"
#include "app/PlayWorld.h"
#include "app/RunLimits.h"
#include "app/simulate/CompareReport.h"
#include "app/simulate/ContentDiff.h"
#include "app/simulate/ReportWriter.h"
#include "engine/content/AssetDatabase.h"
#include "engine/io/FileIO.h"

namespace app {
namespace {

namespace RunLimits = app::RunLimits;

// "3" or "2-5".
void ParseLevels(const std::string& text, simulate::SimulationPlan& plan) {
    // The number must use up the whole part, so "3x" and an empty part are refused, as is the "-5"
    // left after the first dash of "2--5".
    auto number = [&](std::string_view part, int& value) {
        auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        return error == std::errc() && end == part.data() + part.size() && value >= 1 && value <= 10000;
    };
    const auto dash = text.find('-');
    int first = 0, last = 0;
    // For a single level the assignment stands in the condition: its value is the level, at least
    // 1, so it counts as true. "2-5" gives 2 and 5, while "5-2" fails the last test.
    const bool ok = dash == std::string::npos
                        ? number(text, first) && (last = first)
                        : number(std::string_view(text).substr(0, dash), first) &&
                              number(std::string_view(text).substr(dash + 1), last) && first <= last;
    if (!ok)
        throw std::invalid_argument(
            fmt::format("--levels '{}': expected a level or a range A-B of levels from 1, such as 1-6", text));
    plan.firstLevel = first;
    plan.lastLevel = last;
}

// Gives the names the plan will play: the whole list for "all", else the one name that matches
// exactly. An unknown name stops here, with the known ones in the error.
std::vector<std::string> ParseStrategy(const std::string& text) {
    if (text == "all") return simulate::BotStrategy::Names();
    for (const std::string& name : simulate::BotStrategy::Names())
        if (name == text) return {name};
    throw std::invalid_argument(fmt::format("--strategy '{}': expected all or one of {}", text,
                                            fmt::join(simulate::BotStrategy::Names(), ", ")));
}

// Progress on standard error: one line rewritten in place on a terminal, a line per
// finished job otherwise (a log file or a pipe).
class Progress {
public:
    // `side`: which content of a comparison ("A"), before the counts.
    Progress(std::ostream& err, bool terminal, const std::string& side = {})
        : _err(err), _terminal(terminal), _side(side.empty() ? side : side + " ") {}

    // levelDone holds a time only when the run finished its level, so it is tested before it is
    // read.
    void Report(const simulate::JobDone& job) {
        const simulate::LevelRun& r = *job.run;
        const std::string what =
            r.levelDone ? fmt::format("done in {:.1f} s", *r.levelDone) : std::string("not finished");
        const std::string line = fmt::format("simulate: {}{}/{} level {} {} run {}: {}", _side, job.done, job.total,
                                             r.levelNo, r.strategy, r.run, what);
        // The carriage return goes back to the start of the row and the escape sequence clears it,
        // so a shorter line leaves no tail of a longer one. With no newline written, the flush is
        // what makes it show.
        if (_terminal)
            _err << "\r\033[K" << line << std::flush;
        else
            _err << line << "\n";
    }
    // On a terminal the last progress line is still open. Without this newline the next text would
    // carry on in the same row.
    void Finish() {
        if (_terminal) _err << "\n";
        _err << std::flush;
    }

private:
    // Held by reference, so the stream must outlive this object.
    std::ostream& _err;
    bool _terminal;
    // Empty, or the side with a space after it, so that it can be put straight before the counts:
    // "A 3/40".
    std::string _side;
};

// One row for each pair of level and strategy that has runs. The widths in the heading and in the
// row format must stay the same for the columns to line up.
void PrintSummary(const simulate::SimulationResult& result, std::ostream& out) {
    out << fmt::format("{:<6}{:<13}{:>5}{:>6}{:>12}{:>20}{:>12}  {:<24}{}\n", "level", "strategy", "runs", "done",
                       "median s", "min-max s", "stalled s", "settings", "flags");
    for (int level : result.Levels())
        for (const std::string& strategy : result.Strategies()) {
            const simulate::LevelSummary s = simulate::ReportWriter::Summarise(result, level, strategy);
            if (s.runs == 0) continue;
            // With no finished run there is no time to show, so both columns get a dash rather
            // than a number that looks measured.
            const std::string median = s.finished ? fmt::format("{:.1f}", s.medianDone) : "-";
            const std::string range = s.finished ? fmt::format("{:.1f}-{:.1f}", s.minDone, s.maxDone) : "-";
            std::string line = fmt::format("{:<6}{:<13}{:>5}{:>6}{:>12}{:>20}{:>12.1f}  {:<24}{}", level, strategy,
                                           s.runs, s.finished, median, range, s.stallSeconds, s.settings, s.flags);
            // The settings column is padded to 24 characters, which would leave blanks at the end
            // of a row without flags.
            line.erase(line.find_last_not_of(' ') + 1);
            out << line << "\n";
        }
    out << "(times in seconds of game time; stalled: the stalls of all runs together)\n";
}

// Far past any balance question, well short of what the machine holds: every level run
// keeps its samples for the report.
constexpr int MostRuns = 1000;
// Counts levels times runs times strategies, and both sides of a comparison. Seven levels with
// 1000 runs of 3 strategies make 21000 and are refused, though the run count alone is allowed.
constexpr int MostLevelRuns = 20000;

// `contents`: a comparison holds the runs of both.
void CheckPlanSize(const simulate::SimulationPlan& plan, int contents = 1) {
    // Widened before it is multiplied by the number of contents. A plan of 10000 level runs
    // compared over two contents comes to exactly 20000 and still passes.
    const long long count = static_cast<long long>(plan.JobCount()) * contents;
    if (count > MostLevelRuns)
        throw std::invalid_argument(fmt::format("{} levels x {} runs x {} strategies{} is {} level runs; at most {}",
                                                plan.lastLevel - plan.firstLevel + 1, plan.runs, plan.strategies.size(),
                                                contents > 1 ? fmt::format(" x {} contents", contents) : "", count,
                                                MostLevelRuns));
}

// Before the runs: a folder that cannot be made would otherwise cost the whole simulation.
// Before the runs: a folder that cannot be made would otherwise cost the whole simulation.
// Only the folder itself is made, as mkdir makes it: a mistyped parent is refused.
bool MakeOutFolder(const std::string& folder, std::ostream& err) {
    std::error_code made;
    std::filesystem::create_directory(folder, made);
    // A folder that already exists gives no error and is used again. The second test catches a
    // path that exists but is something other than a folder.
    if (made || !std::filesystem::is_directory(folder)) {
        err << "windcharge simulate: --out " << CommandLine::Quote(folder) << ": cannot make the folder"
            << (made ? " (" + made.message() + ")" : std::string()) << "\n";
        return false;
    }
    return true;
}

// The summary of a comparison: time to finish on both sides, and every measure past the spread.
void PrintComparison(const simulate::ComparedSimulations& compared, std::ostream& out) {
    out << fmt::format("{:<6}{:<13}{:>5}{:>10}{:>12}{:>12}{:>10}{:>10}  {}\n", "level", "strategy", "runs", "done A/B",
                       "A median s", "B median s", "B-A s", "spread s", "flags");
    for (const simulate::LevelComparison& row : compared.levels) {
        // The time columns come from the first measure, so the list must not be empty and must
        // begin with the time to finish.
        const simulate::MeasureComparison& done = row.measures.front();
        std::string line = fmt::format(
            "{:<6}{:<13}{:>5}{:>10}{:>12}{:>12}{:>10}{:>10}  {}", row.levelNo, row.strategy, row.runs,
            fmt::format("{}/{}", row.finishedA, row.finishedB), simulate::CompareReport::Value(done, done.a),
            simulate::CompareReport::Value(done, done.b), simulate::CompareReport::Value(done, done.Difference(), true),
            simulate::CompareReport::Value(done, done.spread), row.Flags());
        line.erase(line.find_last_not_of(' ') + 1);
        out << line << "\n";
    }
    out << "(medians of the time to finish, in seconds of game time; spread: the larger interquartile range of A "
           "and B; flagged: past the spread)\n";
    // A long list of changes belongs in changes.csv, not on the terminal.
    constexpr std::size_t MostLines = 20;
    // Counts the lines past the limit too, though print drops them: with 25 changes, 20 are shown
    // and the last line says 5 more.
    std::size_t lines = 0;
    const std::size_t files = compared.changes.size();
    out << (files == 0 ? std::string("changes from A to B: none\n")
                       : fmt::format("changes from A to B ({} file{}):\n", files, files == 1 ? "" : "s"));
    auto print = [&](const std::string& line) {
        if (lines++ < MostLines) out << "  " << line << "\n";
    };
    for (const simulate::FileChange& file : compared.changes) {
        // A change with no single fields to list gets one line with its kind and, if there is one,
        // its note. Otherwise each field has its own line, with "(none)" for a side that lacks it.
        if (file.fields.empty())
            print(file.file + ": " + file.kind + (file.note.empty() ? "" : " (" + file.note + ")"));
        for (const simulate::FieldChange& f : file.fields)
            print(fmt::format("{} {}: {} -> {}", file.file, f.pointer, f.a.value_or("(none)"), f.b.value_or("(none)")));
    }
    if (lines > MostLines) out << fmt::format("  ... and {} more (changes.csv)\n", lines - MostLines);
}

}  // namespace

// Reads the options from left to right, so a repeated one overrides the earlier. Rules that join
// several options wait until after the loop, which makes their order on the command line
// irrelevant. A rejected value leaves by an exception, never as a half-filled result.
SimulateOptions ParseSimulateOptions(const std::vector<std::string>& args) {
    SimulateOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--levels") {
            ParseLevels(CommandLine::Value(args, i), options.plan);
            // Tells RunSimulate to keep this range instead of taking the last level from the
            // contents.
            options.levelsGiven = true;
        } else if (arg == "--runs") {
            options.plan.runs = CommandLine::ParsePositive(arg, CommandLine::Value(args, i));
            if (options.plan.runs > MostRuns)
                throw std::invalid_argument(fmt::format("--runs {}: at most {} runs", options.plan.runs, MostRuns));
        } else if (arg == "--seed") {
            options.plan.seed = CommandLine::ParseSeed(arg, CommandLine::Value(args, i));
        } else if (arg == "--strategy") {
            options.plan.strategies = ParseStrategy(CommandLine::Value(args, i));
        } else if (arg == "--out") {
            options.outFolder = CommandLine::Value(args, i);
            if (options.outFolder.empty()) throw std::invalid_argument("--out: expected a folder");
        } else if (arg == "--content") {
            options.content = CommandLine::ParseFolder(arg, CommandLine::Value(args, i));
        } else if (arg == "--compare") {
            // A following option is not taken for a folder: in "--compare a --out x" the second
            // folder counts as missing.
            const auto folder = [&](std::size_t at) { return at < args.size() && args[at].rfind("--", 0) != 0; };
            if (!folder(i + 1) || !folder(i + 2))
                throw std::invalid_argument("--compare needs two content folders, A and B");
            options.compare.emplace(args[i + 1], args[i + 2]);
            // Steps over both folders, or the loop would read A as an unknown option.
            i += 2;
        } else if (arg == "--dt") {
            // The longest step here is one second, tighter than the ten that RunLimits::kMaxStep
            // allows.
            options.plan.dt = CommandLine::ParseSeconds(arg, CommandLine::Value(args, i), 1, RunLimits::kMinStep);
        } else if (arg == "--max-seconds") {
            options.plan.maxSecondsPerLevel = CommandLine::ParseSeconds(arg, CommandLine::Value(args, i), 1e7);
        } else if (arg == "--jobs") {
            // More threads than cores only share them out slower.
            options.plan.threads =
                std::min(static_cast<unsigned>(CommandLine::ParsePositive(arg, CommandLine::Value(args, i))),
                         std::max(1u, std::thread::hardware_concurrency()));
        } else {
            throw std::invalid_argument(fmt::format("unknown option {}", CommandLine::Quote(arg)));
        }
    }
    if (options.compare && options.content)
        throw std::invalid_argument("--content with --compare: --compare names both contents");
    // Without --levels the last level is not known yet, so RunSimulate makes this check once the
    // contents are loaded.
    if (options.levelsGiven) CheckPlanSize(options.plan, options.compare ? 2 : 1);
    return options;
}

namespace {

// One content played with the plan: progress on standard error (`side` names the content of
// a comparison), samples.csv into `folder` as the runs finish, so a long simulation holds a
// thinned copy of them only.
simulate::SimulationResult Play(const engine::AssetDatabase& content, const simulate::SimulationPlan& plan,
                                const std::filesystem::path& folder, std::ostream& err, bool errIsTerminal,
                                const std::string& side = {}) {
    // The folder must be there before the sample stream is made for it. In a comparison this makes
    // the "a" or "b" folder inside the output folder.
    std::filesystem::create_directories(folder);
    Progress progress(err, errIsTerminal, side);
    simulate::SampleStream samples(folder);
    simulate::SimulationResult result = simulate::Simulation::Run(
        content, plan, [&](const simulate::JobDone& job) { progress.Report(job); },
        [&](simulate::LevelRun& run) { samples.Add(run); });
    // Ends the progress row before the caller prints its summary.
    progress.Finish();
    samples.Finish();
    return result;
}

// Both contents, one after the other, each on every core.
void Compare(const SimulateOptions& options, const engine::AssetDatabase& contentA,
             const engine::AssetDatabase& contentB, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    // The caller must have checked that compare is set, as it is read here without a test.
    const auto& [folderA, folderB] = *options.compare;
    const std::filesystem::path outFolder(options.outFolder);
    const simulate::SimulationPlan& plan = options.plan;
    simulate::ComparedSimulations compared;
    compared.nameA = folderA.generic_string();
    compared.nameB = folderB.generic_string();
    compared.maxSeconds = plan.maxSecondsPerLevel;
    // Works from the two folders on disk, not from the loaded contents. It comes before the runs,
    // so a failure here costs no simulation time.
    compared.changes = simulate::ContentDiff::Folders(folderA, folderB);
    // Both sides get the same plan, its seed, step and strategies included, so the content is what
    // differs between them. Separate folders keep one side's samples.csv from replacing the
    // other's.
    compared.a = Play(contentA, plan, outFolder / "a", err, errIsTerminal, "A");
    compared.b = Play(contentB, plan, outFolder / "b", err, errIsTerminal, "B");
    compared.title =
        fmt::format("Windcharge balance compared: levels {}-{}, {} run{} of {}", plan.firstLevel, plan.lastLevel,
                    plan.runs, plan.runs == 1 ? "" : "s", fmt::join(plan.strategies, ", "));
    compared.levels = simulate::Comparison::Compare(compared.a, compared.b, plan.maxSecondsPerLevel);
    simulate::CompareReport::Write(compared, outFolder, true);
    PrintComparison(compared, out);
    out << "report: " << (outFolder / "report.html").string() << "\n";
}

}  // namespace

// Returns 0 when the report is written, 2 when the arguments, a content folder or the output
// folder are refused, and 1 when loading or playing fails in another way.
int RunSimulate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool errIsTerminal) {
    SimulateOptions options;
    try {
        options = ParseSimulateOptions(args);
    } catch (const std::invalid_argument& e) {
        err << "windcharge simulate: " << e.what() << "\n";
        return 2;
    }
    // Holds one entry even without --content, an empty one that LoadPlayContent is given as it is.
    // For a comparison the order matters: contents[0] is used as A and contents[1] as B below.
    std::vector<std::optional<std::filesystem::path>> folders{options.content};
    if (options.compare) folders = {options.compare->first, options.compare->second};
    std::vector<std::unique_ptr<engine::AssetDatabase>> contents;
    try {
        for (const auto& folder : folders) contents.push_back(LoadPlayContent(folder));
    } catch (const engine::IoError& e) {
        // A folder that cannot be read counts as a bad argument and names the option it came from.
        err << "windcharge simulate: " << (options.compare ? "--compare: " : "--content: ") << e.what() << "\n";
        return 2;
    } catch (const std::exception& e) {
        err << "windcharge simulate: " << e.what() << "\n";
        return 1;
    }
    try {
        // With 6 authored levels in A and 8 in B the last level becomes 8; content that authors
        // none still gets level 1. The plan has its final size only now, so its limit is checked
        // here.
        if (!options.levelsGiven) {
            // Compared contents: every level either authors.
            int levels = 1;
            for (const auto& content : contents) levels = std::max(levels, simulate::CountLevels(*content).authored);
            options.plan.lastLevel = levels;
            CheckPlanSize(options.plan, static_cast<int>(contents.size()));
        }
    } catch (const std::invalid_argument& e) {
        err << "windcharge simulate: " << e.what() << "\n";
        return 2;
    }
    // Made after the checks on the arguments and the contents, so a refused command leaves no new
    // folder behind.
    if (!MakeOutFolder(options.outFolder, err)) return 2;
    // Samples written before a failure stay in the output folder, as nothing here removes them.
    try {
        if (options.compare) {
            Compare(options, *contents[0], *contents[1], out, err, errIsTerminal);
            return 0;
        }
        // A single content writes its samples straight into the output folder, with no folder for
        // a side.
        const simulate::SimulationResult result =
            Play(*contents[0], options.plan, options.outFolder, err, errIsTerminal);
        simulate::ReportWriter::Write(result, options.outFolder, true);
        PrintSummary(result, out);
        out << "report: " << (std::filesystem::path(options.outFolder) / "report.html").string() << "\n";
        return 0;
    } catch (const std::exception& e) {
        err << "windcharge simulate: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace app
