/*
 * Runs simulate's comparison mode in process and checks what a user gets from it: the terminal
 * table, the progress on the error stream, the CSV files and the HTML report. The fixture builds
 * the second content folder before each test, so its one edited number is the known cause of every
 * expected difference. One test follows that difference through all outputs and ends with a plain
 * run as a reference for side A. Another feeds bad command lines to the same fixture. The last
 * leaves the fixture aside and replays the commands written in the documentation inside its own
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/SimulateCommand.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "support/game/SimulateRun.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ReadFile;

// std::getline drops the newline, so text ending in one gives no extra empty element, and empty
// text gives an empty vector. Callers must check the size before they index. Blank lines in the
// middle stay, which keeps positions true to the output.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The shipped content as A, and B: a copy with level 2's target currency doubled.
class SimulateCompare : public simulate_test::SimulateRun {
protected:
    // Googletest builds a new fixture for every test, so each starts from a fresh copy. The
    // members below are initialised before this body runs, which is why it can already use
    // contentA and b.
    SimulateCompare() {
        fs::copy(contentA, b.Path(), fs::copy_options::recursive);
        // ordered_json keeps the keys in file order, so writing the object back changes the value
        // and at most the spacing.
        auto level = nlohmann::ordered_json::parse(ReadFile(b.Path() / "levels/Level2.json"));
        // The original number is kept because the expectations print both sides: a target of 500
        // must be reported as 500 -> 1000.
        target = level["TargetCurrency"].get<long long>();
        level["TargetCurrency"] = target * 2;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test can read it.
        std::ofstream(b.Path() / "levels/Level2.json", std::ios::binary) << level.dump(1) << "\n";
    }
    // Adjacent literals are joined at compile time, so WC_SOURCE_DIR has to expand to a string
    // literal.
    const fs::path contentA = WC_SOURCE_DIR "/content";
    testing_support::TempFolder b;
    long long target = 0;
};

TEST_F(SimulateCompare, DoublingLevelTwosTargetFlagsLevelTwoAsSlowerAndNoOtherLevel) {
    ASSERT_EQ(Simulate({"--compare", contentA.string(), b.Path().string(), "--levels", "1-4", "--runs", "3", "--out",
                        Out("cmp")}),
              0)
        << err;
    // Progress names the side: 4 levels x 3 runs x 3 strategies on each.
    EXPECT_NE(err.find("simulate: A 36/36 level "), std::string::npos) << err;
    EXPECT_NE(err.find("simulate: B 36/36 level "), std::string::npos) << err;

    // The terminal's table: a row per level and strategy; only level 2's are flagged, slower.
    const auto lines = Lines(out);
    // One column line and twelve rows make 13, and the list of changes follows them. The check is
    // fatal because lines[0] must not be read from an empty vector.
    ASSERT_GE(lines.size(), 14u) << out;
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
    // same idiom is used throughout these tests.
    EXPECT_EQ(lines[0].rfind("level strategy      runs  done A/B  A median s  B median s", 0), 0u) << out;
    int rows = 0;
    for (const std::string& line : lines) {
        std::smatch m;
        // regex_match must cover the whole line, so the column line and the list of changes fall
        // through to the next line. Groups 1 to 7 are level, strategy, A's median, B's median, the
        // difference, the spread and the flag. The literal 3 and 3/3 also demand that every run
        // finished on both sides; a row with an unfinished run is skipped here and shows up as a
        // missing row in the count below.
        if (!std::regex_match(
                line, m, std::regex(R"((\d)\s+([a-z-]+)\s+3\s+3/3\s+([\d.]+)\s+([\d.]+)\s+(\S+)\s+([\d.]+)\s*(.*))")))
            continue;
        ++rows;
        SCOPED_TRACE(line);
        if (m[1] == "2") {
            // The difference is matched as \S+ because it may carry a sign, and std::stod accepts
            // a leading plus.
            EXPECT_GT(std::stod(m[5]), std::stod(m[6])) << "slower by more than the spread";
            EXPECT_EQ(m[7].str().rfind("slower (+", 0), 0u);
        } else {
            // The medians are compared as printed text, without tolerance: equal content and an
            // equal plan must give identical digits.
            EXPECT_EQ(m[3], m[4]) << "the same content plays the same runs";
            EXPECT_EQ(m[7], "");
        }
    }
    // 4 levels x 3 strategies. Without this count a change of the table's format would match no
    // row and the loop would check nothing.
    EXPECT_EQ(rows, 12) << out;
    // The heading and the entry are searched as one string, so the entry must follow directly and
    // the count of changed files must be one.
    EXPECT_NE(out.find(fmt::format("changes from A to B (1 file):\n  levels/Level2.json /TargetCurrency: {} -> {}\n",
                                   target, target * 2)),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("report: " + Out("cmp") + "/report.html"), std::string::npos) << out;

    // comparison.csv: every measure past the spread is on level 2, and its time to finish is for every strategy.
    int past = 0, slower = 0;
    for (const std::string& line : Lines(ReadFile(Out("cmp") + "/comparison.csv"))) {
        // The length is tested first: on a shorter line size() - 3 would wrap around to a huge
        // position and substr would throw.
        if (line.size() < 3 || line.substr(line.size() - 3) != "yes") continue;
        ++past;
        // The comma belongs to the match, so a level such as 20 could not pass for level 2.
        EXPECT_EQ(line.rfind("2,", 0), 0u) << line;
        if (line.find(",time to finish,") != std::string::npos) ++slower;
    }
    // One row for each of the three strategies. Other measures of level 2 may pass the spread as
    // well, so the total below is given only a lower bound.
    EXPECT_EQ(slower, 3);
    EXPECT_GE(past, 3);
    // The whole file is compared, so exactly one header and one row are allowed. This also proves
    // that rewriting the JSON in the fixture introduced no second difference.
    EXPECT_EQ(
        ReadFile(Out("cmp") + "/changes.csv"),
        fmt::format("file,pointer,change,a,b\nlevels/Level2.json,/TargetCurrency,changed,{},{}\n", target, target * 2));

    // The report: the change, the highlighted cells, both sides on the charts.
    const std::string html = ReadFile(Out("cmp") + "/report.html");
    EXPECT_NE(html.find("<td class=\"value\">/TargetCurrency</td><td class=\"name\">changed</td>"), std::string::npos);
    EXPECT_NE(html.find("<td class=\"past\">"), std::string::npos);
    EXPECT_NE(html.find("the larger of the two sides' interquartile ranges"), std::string::npos);
    EXPECT_NE(html.find("Level 2, cheapest: currency"), std::string::npos);
    // These three are plain text searches over the entire page, so even a sentence in the report
    // that contains "src=" would fail the test.
    EXPECT_EQ(html.find("<script"), std::string::npos) << "self-contained";
    EXPECT_EQ(html.find("<link"), std::string::npos) << "self-contained";
    EXPECT_EQ(html.find("src="), std::string::npos) << "self-contained";

    // Side A is what `simulate --content A` writes with the same plan, file for file.
    ASSERT_EQ(Simulate({"--content", contentA.string(), "--levels", "1-4", "--runs", "3", "--out", Out("plain")}), 0)
        << err;
    for (const char* file : {"samples.csv", "purchases.csv", "milestones.csv", "stalls.csv"})
        EXPECT_EQ(ReadFile(Out("cmp") + "/a/" + file), ReadFile(Out("plain") + "/" + file)) << file;
    // The counterpart to the loop above: B's folder must hold the runs of the edited content, not
    // a second set of A's.
    EXPECT_NE(ReadFile(Out("cmp") + "/b/milestones.csv"), ReadFile(Out("plain") + "/milestones.csv"));
}

TEST_F(SimulateCompare, ABadArgumentIsOneLineNamingItAndExitCodeTwo) {
    const std::string a = contentA.string(), bb = b.Path().string();
    // Each entry pairs the arguments with a text the error must contain. The last one multiplies
    // out to 10000 x 1 x 3 x 2 = 60000 level runs, three times the limit of 20000.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--compare"}, "--compare needs two content folders, A and B"},
        {{"--compare", a}, "--compare needs two content folders, A and B"},
        {{"--compare", a, "--levels", "1"}, "--compare needs two content folders, A and B"},
        {{"--compare", a, bb, "--content", a}, "--content with --compare: --compare names both contents"},
        // A missing folder, named with the option.
        {{"--compare", a, Out("nowhere")}, Out("nowhere")},
        {{"--compare", Out("nowhere"), bb}, Out("nowhere")},
        {{"--compare", a, bb, "--strategy", "greedy"}, "--strategy 'greedy'"},
        {{"--compare", a, bb, "--levels", "1-10000", "--runs", "1"},
         "10000 levels x 1 runs x 3 strategies x 2 contents is 60000 level runs; at most 20000"},
    };
    for (const auto& [args, named] : cases) {
        SCOPED_TRACE(named);
        std::vector<std::string> withOut{"--out", Out("bad")};
        // --out goes in front so that a case ending in an incomplete --compare stays at the end of
        // the command line. Placed behind it, --out would stand where the missing folder is
        // expected.
        withOut.insert(withOut.end(), args.begin(), args.end());
        EXPECT_EQ(Simulate(withOut), 2);
        EXPECT_EQ(err.rfind("windcharge simulate: ", 0), 0u) << err;
        EXPECT_NE(err.find(named), std::string::npos) << err;
        // For the missing folders the expected text is only the path, so the option's name needs
        // its own check.
        if (named == Out("nowhere")) {
            EXPECT_NE(err.find("--compare"), std::string::npos) << err;
        }
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_TRUE(out.empty()) << out;
    }
    // All cases share this output folder, so one look after the loop covers every one of them.
    EXPECT_FALSE(fs::exists(Out("bad"))) << "nothing written for a bad command";
    // A regular file stands where the report's parent folder would have to be, so the output
    // folder cannot be created. The error must quote the full value given to --out.
    std::ofstream(Out("file")) << "x";
    EXPECT_EQ(Simulate({"--compare", a, bb, "--levels", "1", "--out", Out("file") + "/report"}), 2);
    EXPECT_NE(err.find("--out '" + Out("file") + "/report'"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// docs/simulate.md's worked example, run as written: the copy, the edit, the command; the
// table it shows has the columns and the changes the command prints.
TEST(SimulateCompareDocs, TheDocumentedExampleRunsAndFlagsLevelTwo) {
    const std::string doc = ReadFile(fs::path(WC_DOCS_DIR) / "simulate.md");
    const auto section = doc.find("## Comparing two contents");
    ASSERT_NE(section, std::string::npos);
    // Everything before the heading is cut off, so the searches below cannot pick up a command
    // from an earlier section.
    const std::string text = doc.substr(section);
    testing_support::TempFolder folder;
    std::smatch m;
    // The newlines in the pattern require the command to stand alone on its line, as in a code
    // block.
    ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(\ncp -r content (\w+)\n)")));
    // Copied out now because m is filled again by the sed pattern below.
    const std::string copy = m[1];
    // The temporary folder plays the reader's working directory: it holds the original under its
    // documented name and the copy beside it.
    fs::copy(WC_SOURCE_DIR "/content", folder.Path() / "content", fs::copy_options::recursive);
    fs::copy(WC_SOURCE_DIR "/content", folder.Path() / copy, fs::copy_options::recursive);
    // The edit: sed -i 's/FROM/TO/' FILE, done here by hand.
    ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(\nsed -i 's/([^/]+)/([^/]+)/' (\S+)\n)")));
    const fs::path edited = folder.Path() / m[3].str();
    std::string level = ReadFile(edited);
    // FROM is looked up as plain text, not as a regular expression, and its first occurrence in
    // the file is the one replaced.
    const auto at = level.find(m[1].str());
    ASSERT_NE(at, std::string::npos) << m[1] << " is not in " << m[3];
    level.replace(at, m[1].length(), m[2].str());
    std::ofstream(edited, std::ios::binary) << level;

    const auto start = text.find("\nwindcharge simulate --compare ");
    ASSERT_NE(start, std::string::npos);
    // start is the newline before the command, so the text begins one later and stops before the
    // next newline. With newlines at 10 and 50 this takes 39 characters, positions 11 to 49.
    std::istringstream line(text.substr(start + 1, text.find('\n', start + 1) - start - 1));
    std::vector<std::string> args;
    // Words are split at whitespace alone; quotes have no meaning here, so the documented command
    // has to do without quoted arguments.
    for (std::string word; line >> word;) args.push_back(word);
    args.erase(args.begin(), args.begin() + 2);  // "windcharge simulate"
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == "--compare") {
            // The documented folder names are relative, so they are moved under the temporary
            // folder, where the copies were made.
            args[i + 1] = (folder.Path() / args[i + 1]).string();
            args[i + 2] = (folder.Path() / args[i + 2]).string();
        }
        // This keeps the report out of the directory the tests are run from.
        if (args[i] == "--out") args[i + 1] = (folder.Path() / args[i + 1]).string();
    }
    std::ostringstream out, err;
    ASSERT_EQ(app::RunSimulate(args, out, err, false), 0) << err.str();
    const auto lines = Lines(out.str());
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(text.find("\n" + lines[0] + "\n"), std::string::npos) << "the documented table lacks the column line:\n"
                                                                    << lines[0];
    // Lines that do not depend on measured times must stand in the documentation word for word.
    // The rows of numbers are checked for their flags alone, so new timings do not force an edit
    // of the document.
    for (const std::string& l : lines) {
        if (l.rfind('(', 0) == 0 || l.rfind("changes from A to B", 0) == 0 || l.rfind("  levels/", 0) == 0) {
            EXPECT_NE(text.find("\n" + l + "\n"), std::string::npos) << "the documented output lacks:\n" << l;
        }
        if (l.rfind("2 ", 0) == 0) {
            EXPECT_NE(l.find("slower (+"), std::string::npos) << l;
        }
        if (l.rfind("1 ", 0) == 0 || l.rfind("3 ", 0) == 0) {
            EXPECT_EQ(l.find("slower"), std::string::npos) << l;
        }
    }
}

}  // namespace
