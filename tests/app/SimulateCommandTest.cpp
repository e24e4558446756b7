/*
 * Runs the simulate command on small levels and compares its outputs with each other: the HTML
 * report, the CSV files, the terminal table and the progress lines. The fixture supplies the
 * content folder and keeps what the command printed in out and err, which the tests read after
 * each call. Expected figures are recomputed from milestones.csv instead of being written down, so
 * changing the levels' balance doesn't break them. Further tests cover unfinished levels, the
 * thread cap, refused arguments and the documented table.
 */
#include "app/SimulateCommand.h"

#include <gtest/gtest.h>

#include <thread>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include <fmt/format.h>

#include "support/Files.h"
#include "support/TempFolder.h"
#include "support/game/SimulateRun.h"
#include "support/game/SmallLevels.h"

namespace {

using testing_support::ReadFile;

// Splits at each comma and knows no quoting, so it suits only files whose cells hold no commas.
// Rows keep the file's order, with the header first.
std::vector<std::vector<std::string>> Csv(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
        // getline gives no last cell when a line ends in a comma, so "1,2," would yield two cells.
        // The empty third one is added here to keep the column indices valid.
        if (!line.empty() && line.back() == ',') cells.emplace_back();
        rows.push_back(cells);
    }
    return rows;
}

// Takes a copy because it sorts. For an even count it averages the middle two, so 1, 2, 3, 4 gives
// 2.5. The list must not be empty.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// On the small levels, written into a content folder.
class SimulateCommand : public simulate_test::SimulateRun {
protected:
    // The content member is already constructed when this body runs, so its folder exists for the
    // levels to be written into.
    SimulateCommand() { simulate_test::WriteSmallLevels(content.Path()); }
    int Simulate(std::vector<std::string> args) {
        // Put in front of the test's own arguments, so each call through the fixture plays the
        // small levels.
        args.insert(args.begin(), {"--content", content.Path().string()});
        return SimulateRun::Simulate(args);
    }

    testing_support::TempFolder content;
};

TEST_F(SimulateCommand, TwoSmallLevelsGiveAReportWhoseTableMatchesItsCsvWhateverTheThreads) {
    ASSERT_EQ(Simulate({"--levels", "1-2", "--runs", "2", "--seed", "7", "--out", Out("a"), "--jobs", "3"}), 0) << err;
    // Not a terminal: a plain line per job, 2 levels x 2 runs x 3 strategies.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 12) << err;
    EXPECT_NE(err.find("simulate: 12/12 level "), std::string::npos) << err;
    EXPECT_NE(out.find("report: " + Out("a") + "/report.html"), std::string::npos) << out;

    // The summary table's rows, parsed from the HTML.
    const std::string html = ReadFile(Out("a") + "/report.html");
    // Groups 1 and 2, the level and the strategy, become the key of the table. Groups 3 to 9
    // become cells 0 to 6: runs, finished runs, then the median, shortest and longest done time,
    // and the medians for the first full station and the target. A row with any other markup
    // doesn't match and shows up as a wrong table size.
    const std::regex row(R"(<tr><td>(\d+)</td><td class="settings">Level\d</td><td class="name">([a-z-]+)</td>)"
                         R"(<td>(\d+)</td><td>(\d+)</td><td>([\d.]+)</td><td>([\d.]+)</td><td>([\d.]+)</td>)"
                         R"(<td>([\d.]+)</td><td>([\d.]+)</td>)");
    std::map<std::pair<int, std::string>, std::vector<std::string>> table;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), row); it != std::sregex_iterator(); ++it)
        table[{std::stoi((*it)[1]), (*it)[2]}] = {(*it)[3], (*it)[4], (*it)[5], (*it)[6], (*it)[7], (*it)[8], (*it)[9]};
    ASSERT_EQ(table.size(), 6u) << html.substr(0, 3000);

    // The same numbers from milestones.csv.
    const auto milestones = Csv(ReadFile(Out("a") + "/milestones.csv"));
    ASSERT_EQ(milestones.front(), (std::vector<std::string>{"level", "run", "strategy", "first_full_station",
                                                            "target_reached", "level_done", "merges", "settings"}));
    // Holds pointers to rows of milestones, which must therefore stay unchanged while byKey is in
    // use.
    std::map<std::pair<int, std::string>, std::vector<const std::vector<std::string>*>> byKey;
    // Starts at 1 to pass over the header row.
    for (std::size_t i = 1; i < milestones.size(); ++i)
        byKey[{std::stoi(milestones[i][0]), milestones[i][2]}].push_back(&milestones[i]);
    ASSERT_EQ(byKey.size(), 6u);
    for (const auto& [key, rows] : byKey) {
        SCOPED_TRACE(fmt::format("level {} {}", key.first, key.second));
        std::vector<double> done, full, target;
        for (const auto* r : rows) {
            // An empty level_done cell means the run didn't finish, so the size of done is the
            // number of finished runs.
            if (!(*r)[5].empty()) done.push_back(std::stod((*r)[5]));
            full.push_back(std::stod((*r)[3]));
            EXPECT_EQ((*r)[7], fmt::format("levels/Level{}.json", key.first));
            target.push_back(std::stod((*r)[4]));
        }
        const auto& cells = table.at(key);
        EXPECT_EQ(cells[0], std::to_string(rows.size()));
        EXPECT_EQ(cells[1], std::to_string(done.size()));
        // Must stop the test here, as the median, minimum and maximum below need at least one
        // value.
        ASSERT_EQ(done.size(), rows.size()) << "the small levels are finished";
        // Compared as text with one decimal, the way the report prints it, so rounding has to
        // agree too.
        EXPECT_EQ(cells[2], fmt::format("{:.1f}", Median(done)));
        EXPECT_EQ(cells[3], fmt::format("{:.1f}", *std::min_element(done.begin(), done.end())));
        EXPECT_EQ(cells[4], fmt::format("{:.1f}", *std::max_element(done.begin(), done.end())));
        EXPECT_EQ(cells[5], fmt::format("{:.1f}", Median(full)));
        EXPECT_EQ(cells[6], fmt::format("{:.1f}", Median(target)));
        // And the terminal's table.
        EXPECT_NE(out.find(fmt::format("{:<6}{:<13}{:>5}{:>6}{:>12}", key.first, key.second, rows.size(), done.size(),
                                       fmt::format("{:.1f}", Median(done)))),
                  std::string::npos)
            << out;
    }
    // Every run's samples and purchases are in their files, with the run's level and strategy.
    const auto samples = Csv(ReadFile(Out("a") + "/samples.csv"));
    const auto purchases = Csv(ReadFile(Out("a") + "/purchases.csv"));
    for (const auto& [key, rows] : byKey)
        for (const auto* r : rows) {
            // Level, run and strategy are the first three columns in the milestones, samples and
            // purchases alike, and together they identify one run.
            auto mine = [&](const std::vector<std::string>& s) {
                return s[0] == (*r)[0] && s[1] == (*r)[1] && s[2] == (*r)[2];
            };
            EXPECT_GT(std::count_if(samples.begin(), samples.end(), mine), 2);
            // The time is compared as text, so both files must write the done time in exactly the
            // same way.
            EXPECT_TRUE(std::any_of(purchases.begin(), purchases.end(), [&](auto& p) {
                return mine(p) && p[4] == "level" && p[3] == (*r)[5];
            })) << "the level purchase at the level's done time";
        }

    // The same seed on one thread: the same files, byte for byte.
    ASSERT_EQ(Simulate({"--levels", "1-2", "--runs", "2", "--seed", "7", "--out", Out("b"), "--jobs", "1"}), 0) << err;
    // The first report used three jobs and this one uses one, so the order in which threads finish
    // must not show in any of the files.
    for (const char* file : {"samples.csv", "purchases.csv", "milestones.csv", "stalls.csv", "report.html"})
        EXPECT_EQ(ReadFile(Out("b") + "/" + file), ReadFile(Out("a") + "/" + file)) << file;
}

TEST_F(SimulateCommand, FlagsALevelTheBotCouldNotFinish) {
    // Five seconds are too short to finish the level. That is a result to report and not an error,
    // so the exit code is still 0.
    ASSERT_EQ(Simulate({"--levels", "1", "--runs", "1", "--strategy", "save", "--max-seconds", "5", "--out", Out("c")}),
              0)
        << err;
    EXPECT_NE(out.find("1 of 1 runs did not finish"), std::string::npos) << out;
    EXPECT_NE(ReadFile(Out("c") + "/report.html").find("1 of 1 runs did not finish"), std::string::npos);
    EXPECT_NE(err.find("level 1 save run 0: not finished"), std::string::npos) << err;
}

// Mended: --jobs 10000 started 10000 threads.
TEST(SimulateOptions, JobsAreCappedAtTheCores) {
    const auto options = app::ParseSimulateOptions({"--jobs", "10000"});
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1.
    EXPECT_EQ(options.plan.threads, std::max(1u, std::thread::hardware_concurrency()));
    EXPECT_EQ(app::ParseSimulateOptions({"--jobs", "1"}).plan.threads, 1u);
}

TEST_F(SimulateCommand, ABadArgumentIsOneLineNamingItAndExitCodeTwo) {
    // Each case pairs the arguments with text that the error line must contain. In the last one,
    // each count could pass alone, but 10000 x 1000 x 3 gives 30000000 level runs.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--levels", "3-1"}, "--levels '3-1'"},
        {{"--levels", "one"}, "--levels 'one'"},
        {{"--levels", "0-2"}, "--levels '0-2'"},
        {{"--runs", "0"}, "--runs '0'"},
        {{"--runs"}, "--runs needs a value"},
        {{"--seed", "-3"}, "--seed '-3'"},
        {{"--strategy", "greedy"}, "--strategy 'greedy'"},
        {{"--dt", "0"}, "--dt '0'"},
        {{"--max-seconds", "x"}, "--max-seconds 'x'"},
        {{"--jobs", "-1"}, "--jobs '-1'"},
        {{"--fast"}, "unknown option '--fast'"},
        // Mended: counts without bound held every sample until memory ran out.
        {{"--runs", "100000000"}, "--runs 100000000: at most 1000 runs"},
        {{"--levels", "1-10000", "--runs", "1000"},
         "10000 levels x 1000 runs x 3 strategies is 30000000 level runs; at most 20000"},
    };
    for (const auto& [args, named] : cases) {
        SCOPED_TRACE(args.front());
        // The valid --out goes first so that the case's arguments end the command line. A bare
        // "--runs" would otherwise be followed by "--out" instead of by nothing.
        std::vector<std::string> withOut{"--out", Out("bad")};
        withOut.insert(withOut.end(), args.begin(), args.end());
        EXPECT_EQ(Simulate(withOut), 2);
        EXPECT_NE(err.find(named), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(out.empty());
    }
    std::ostringstream o, e;
    // Calls RunSimulate directly, since the fixture's Simulate would add its own valid --content.
    EXPECT_EQ(app::RunSimulate({"--content", Out("nowhere"), "--out", Out("bad")}, o, e, false), 2);
    EXPECT_NE(e.str().find("--content"), std::string::npos) << e.str();
    // The loop above used this same output folder, so this also shows that none of those commands
    // created it.
    EXPECT_FALSE(std::filesystem::exists(Out("bad"))) << "nothing written for a bad command";
    // An output folder that cannot be made is refused before any run.
    std::ofstream(Out("file")) << "x";
    // The parent of this path is a regular file, so the folder can't be created.
    EXPECT_EQ(Simulate({"--levels", "1", "--out", Out("file") + "/report"}), 2);
    EXPECT_NE(err.find("--out '" + Out("file") + "/report'"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

}  // namespace

namespace {

// docs/simulate.md shows the summary table as the command prints it: its column line and its
// closing line must be the ones the command prints today.
TEST_F(SimulateCommand, TheDocumentedSummaryTableHasTheColumnsTheCommandPrints) {
    // One level and one strategy give a table with a single row, so the output begins with the
    // column line, that row and the closing line, in this order.
    ASSERT_EQ(Simulate({"--levels", "1", "--strategy", "cheapest", "--out", output.Path().string()}), 0) << err;
    std::istringstream lines(out);
    std::string header, row, closing;
    std::getline(lines, header);
    // Read only to get past the row; its figures aren't compared with the document.
    std::getline(lines, row);
    std::getline(lines, closing);
    const std::string doc = ReadFile(std::string(WC_DOCS_DIR) + "/simulate.md");
    // The newlines on both sides make this match a whole line, so extra or missing columns in the
    // document are noticed.
    EXPECT_NE(doc.find("\n" + header + "\n"), std::string::npos) << "docs/simulate.md lacks the column line:\n"
                                                                 << header;
    EXPECT_NE(doc.find("\n" + closing + "\n"), std::string::npos) << closing;
}

}  // namespace
