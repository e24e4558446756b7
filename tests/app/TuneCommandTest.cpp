/*
 * Runs the tune command in process on temporary content and checks its patch, its messages and its
 * exit code. The fixture writes a set of small levels, puts the common options in front of each
 * command line and keeps the text of the latest call. The folder lives for a whole test, so a call
 * with --write changes what the next call measures, and the main test relies on that order. The
 * documentation test at the end works without the fixture, on a copy of the shipped content.
 */
#include "app/TuneCommand.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "app/ValidateCommand.h"
#include "engine/io/FileIO.h"
#include "support/TempFolder.h"
#include "support/game/SmallLevels.h"

namespace {

class TuneCommand : public testing::Test {
protected:
    TuneCommand() { simulate_test::WriteSmallLevels(content.Path()); }
    // Takes the arguments by value because it inserts the common options before them. Each call
    // replaces out and err, so anything needed from an earlier call has to be read before the next
    // one.
    int Tune(std::vector<std::string> args) {
        args.insert(args.begin(), {"--content", content.Path().string(), "--runs", "3"});
        std::ostringstream o, e;
        const int code = app::RunTune(args, o, e);
        out = o.str();
        err = e.str();
        return code;
    }
    // The median the command measured before changing anything.
    double MedianBefore() const {
        std::smatch m;
        // The first match in the error stream counts: "median 42.5 s before" yields 42.5.
        const std::regex before(R"(median ([0-9.]+) s before)");
        // ADD_FAILURE records the failure and goes on; a fatal assertion would not compile in a
        // function that returns a value. The 0 returned then is only a placeholder in a test that
        // has already failed.
        if (!std::regex_search(err, m, before)) ADD_FAILURE() << err;
        return m.empty() ? 0 : std::stod(m[1]);
    }
    std::string Read(const std::string& file) const {
        return engine::FileIO::ReadText((content.Path() / file).string());
    }

    testing_support::TempFolder content;
    std::string out, err;
};

// The small levels' first level finishes in well under a minute: far from a two to three
// minute target. Tuning its target and stations, written into the folder, must leave a
// folder that validates and whose level now lands in the range.
TEST_F(TuneCommand, BringsAnUnbalancedLevelIntoItsRangeAndTheWrittenContentValidates) {
    // Taken before the first call, as the reference for the check that a call without --write
    // leaves the file alone.
    const std::string untouched = Read("levels/Level1.json");
    ASSERT_EQ(Tune({"--level", "1", "--target", "cheapest=120..180"}), 0) << err;
    // Describes the level as the fixture wrote it, since nothing has been changed yet.
    const double first = MedianBefore();
    EXPECT_LT(first, 120);
    EXPECT_NE(out.find(R"("levels/Level1.json")"), std::string::npos) << out;
    EXPECT_NE(out.find(R"("path":"/TargetCurrency")"), std::string::npos) << out;
    // JSON Pointer counts from zero, so this is the third entry of the list: single elements are
    // patched, not the list as a whole.
    EXPECT_NE(out.find(R"("path":"/ChargerCapacities/2")"), std::string::npos) << out;
    EXPECT_EQ(Read("levels/Level1.json"), untouched) << "without --write the patch is only printed";

    ASSERT_EQ(Tune({"--level", "1", "--target", "cheapest=120..180", "--write"}), 0) << err;
    // Validation gets its own streams, so the fixture's out and err still hold the tune output.
    std::ostringstream o, e;
    EXPECT_EQ(app::RunValidate({content.Path().string()}, o, e), 0) << o.str();
    // The same command a third time, now on the written files. Its "before" median is therefore
    // the result of the tuning, and both ends of the range are allowed.
    ASSERT_EQ(Tune({"--level", "1", "--target", "cheapest=120..180"}), 0) << err;
    EXPECT_GE(MedianBefore(), 120);
    EXPECT_LE(MedianBefore(), 180);
}

TEST_F(TuneCommand, RefusesWhatItCannotTuneInOneLine) {
    // Code 2 stands for a request that cannot be carried out as given, code 1 for a search that
    // ran without finding a value. The factors in the last message span 1/16 to 16: for a field of
    // 100 that is 6.25 to 1600.
    const struct {
        std::vector<std::string> args;
        int code;
        std::string message;
    } cases[] = {
        {{"--level", "1", "--target", "cheapest=120..180", "--field", "#/LevelFacade"},
         2,
         "levels/Level1.json#/LevelFacade is not a number (it is string)"},
        {{"--level", "1", "--target", "cheapest=120..180", "--field", "#/NoSuchField"}, 2, "has no such field"},
        {{"--level", "1", "--target", "cheapest=120..180", "--field", "settings/None.json#/X"}, 2, "no file"},
        {{"--level", "1", "--target", "quick=1..2"}, 2, "unknown strategy 'quick'"},
        {{"--level", "1", "--target", "cheapest=180..120"}, 2, "LOW must be below HIGH"},
        {{"--level", "1"}, 2, "--target STRATEGY=LOW..HIGH is needed"},
        {{"--level", "1", "--target", "cheapest=1..2", "--field", "#/TargetCurrency"},
         1,
         "no value between x0.0625 and x16 of the fields puts cheapest's median inside 1..2 s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tune(c.args), c.code) << c.message;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        // Standard output carries the patch, so it has to stay empty when there is none to apply.
        EXPECT_TRUE(out.empty()) << out;
    }
}

}  // namespace

namespace {

// docs/simulate.md's worked example, run as written on a copy of the shipped content.
TEST(TuneCommandDocs, TheDocumentedExampleRunsOnTheShippedContent) {
    const std::string doc = engine::FileIO::ReadText(std::string(WC_DOCS_DIR) + "/simulate.md");
    const auto start = doc.find("\nwindcharge tune ");
    ASSERT_NE(start, std::string::npos);
    std::istringstream line(doc.substr(start + 1, doc.find('\n', start + 1) - start - 1));
    std::vector<std::string> args;
    for (std::string word; line >> word;) args.push_back(word);
    // Checked before the erase below, which needs two words to remove; the other two are at least
    // one option and its value.
    ASSERT_GE(args.size(), 4u);
    args.erase(args.begin(), args.begin() + 2);  // "windcharge tune"
    testing_support::TempFolder folder;
    // The folder name has to agree with the one after --content in the documented command, or the
    // command would find no folder.
    std::filesystem::copy(WC_SOURCE_DIR "/content", folder.Path() / "mylevels",
                          std::filesystem::copy_options::recursive);
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--content") args[i + 1] = (folder.Path() / args[i + 1]).string();
    std::ostringstream out, err;
    EXPECT_EQ(app::RunTune(args, out, err), 0) << err.str();
    // The output must open with the patch object and have the level 3 file as its first key. The
    // values behind it are left open.
    EXPECT_EQ(out.str().rfind("{\n \"levels/Level3.json\": [", 0), 0u) << out.str();
}

}  // namespace
