// The command line as a new user meets it: help on every form of asking, one line
// "windcharge COMMAND: ..." for every mistake, 2 for a usage error and 1 for a failed run,
// and echoed input kept short and printable.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/FileIO.h"
#include "engine/io/TextExcerpt.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace {

using testing_support::Outcome;
using testing_support::RunWindcharge;

// Counts line feeds, so a last line without one is not counted.
std::size_t Lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

// Help that was asked for is a success: status 0, with nothing on standard error. Giving no
// command at all is a mistake, so the usage then goes to standard error with status 2.
TEST(CommandLineHelp, EveryWayOfAskingPrintsTheUsageToStandardOutput) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{"--help"}, {"-h"}, {"help"}}) {
        const Outcome help = RunWindcharge(args);
        EXPECT_EQ(help.status, 0) << args[0];
        EXPECT_EQ(help.err, "") << args[0];
        for (const char* command : {"usage: windcharge play", "windcharge run --headless", "windcharge simulate",
                                    "windcharge validate [DIR]", "--full-screen", "--record FILE", "--developer"})
            EXPECT_NE(help.out.find(command), std::string::npos) << args[0] << " lacks " << command;
    }
    for (const std::string command : {"play", "run", "simulate", "validate"}) {
        const Outcome one = RunWindcharge({command, "--help"});
        EXPECT_EQ(one.status, 0) << command;
        // rfind from position 0 can match only at the very start, which makes this a test of how
        // the text begins.
        EXPECT_EQ(one.out.rfind("usage: windcharge " + command, 0), 0u) << one.out;
        // Searching from 1 skips the usage line at the start, so a second one anywhere after it is
        // found.
        EXPECT_EQ(one.out.find("usage:", 1), std::string::npos) << "only that command's usage";
        EXPECT_EQ(RunWindcharge({"help", command}).out, one.out);
        EXPECT_EQ(RunWindcharge({command, "-h"}).out, one.out);
    }
    const Outcome none = RunWindcharge({});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err.rfind("windcharge: no command given\nusage: ", 0), 0u) << none.err;
}

// Each case holds the complete text of standard error, so an extra line or a changed word fails.
// The upper limit of --dt is the command's own: 10 for run, 1 for simulate.
TEST(CommandLineStatus, UsageErrorsAreOneLineWithTheCommandsPrefixAndExitTwo) {
    testing_support::TempFolder temp;
    // Only a path: the folder is not created, so every command given it has to report it.
    const std::string missing = temp.File("no-such-folder");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    for (const Case& c : std::vector<Case>{
             // A missing --content folder is the command line's mistake in every command.
             {{"play", "--content", missing}, "windcharge play: --content '" + missing + "': no such folder\n"},
             {{"run", "--headless", "--content", missing},
              "windcharge run: --content '" + missing + "': no such folder\n"},
             {{"simulate", "--content", missing}, "windcharge simulate: --content '" + missing + "': no such folder\n"},
             {{"validate", missing}, "windcharge validate: " + missing + ": no content folder there\n"},
             {{"run", "--headless", "--script", temp.Path().string()},
              "windcharge run: --script '" + temp.Path().string() + "': is a folder, not a script\n"},
             {{"run", "--headless", "--script", missing}, "windcharge run: " + missing + ": cannot open the script\n"},
             {{"run", "--headless", "--dt", "1e-30"},
              "windcharge run: --dt '1e-30': expected a number of seconds from 0.0001 to 10\n"},
             {{"simulate", "--dt", "1e-12"},
              "windcharge simulate: --dt '1e-12': expected a number of seconds from 0.0001 to 1\n"},
             {{"play", "--developer", "--size", "0x0"},
              "windcharge play: --size '0x0': expected WIDTHxHEIGHT, each side 1 to 8192, such as 1280x720\n"},
         }) {
        const Outcome outcome = RunWindcharge(c.args);
        // The message reads args[1], so a case needs at least two arguments.
        EXPECT_EQ(outcome.status, 2) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(outcome.err, c.err);
    }
}

// The script can be opened, so the mistake shows only when its first line runs: status 1, not 2,
// with the file and line in the message. Only the beginning is compared; what follows the button's
// name is left open.
TEST(CommandLineStatus, AFailedRunExitsOneWithTheCommandsPrefix) {
    testing_support::TempFolder temp;
    const std::string script = temp.File("s.wcs");
    engine::FileIO::WriteTextAtomic(script, "tap NoSuchButton\n");
    const Outcome run = RunWindcharge({"run", "--headless", "--script", script});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("windcharge run: " + script + ":1: no button 'NoSuchButton'", 0), 0u) << run.err;
}

// A 100 MB token or raw bytes of a UTF-16 file must not reach the terminal whole.
TEST(CommandLineStatus, EchoedInputIsAShortExcerptWithRawBytesEscaped) {
    // The excerpt has to name the full size, 100000 bytes, while the whole error stays under 400.
    const Outcome huge = RunWindcharge({"run", "--headless", "--seconds", std::string(100000, '9')});
    EXPECT_EQ(huge.status, 2);
    EXPECT_LT(huge.err.size(), 400u) << huge.err.size();
    EXPECT_NE(huge.err.find("... (100000 bytes)"), std::string::npos) << huge.err;
    // 0xFF and 0xFE never occur in UTF-8, and 0x1B followed by [2J would clear a terminal's
    // screen. Once the 0x1B is escaped, the rest is harmless printable text and stays as it is.
    const Outcome raw = RunWindcharge({"run", "--headless", "--\xff\xfe\x1b[2J"});
    EXPECT_EQ(raw.err, "windcharge run: unknown option '--\\xFF\\xFE\\x1B[2J'\n");
    EXPECT_EQ(Lines(raw.err), 1u);
}

TEST(TextExcerpt, KeepsUtf8AndEscapesEverythingElse) {
    EXPECT_EQ(engine::TextExcerpt("Grüße"), "Grüße");
    EXPECT_EQ(engine::TextExcerpt("a\tb\nc"), "a\\x09b\\x0Ac");
    // 0xC3 begins a two-byte character, and the second byte is missing.
    EXPECT_EQ(engine::TextExcerpt("\xc3"), "\\xC3") << "a sequence cut short";
    // These two bytes would decode to a slash, which UTF-8 allows only as the single byte 0x2F.
    EXPECT_EQ(engine::TextExcerpt("\xc0\xaf"), "\\xC0\\xAF") << "an overlong form";
    // These would decode to U+D800, which is reserved for UTF-16 pairs and not valid in UTF-8.
    EXPECT_EQ(engine::TextExcerpt("\xed\xa0\x80"), "\\xED\\xA0\\x80") << "a surrogate";
    EXPECT_EQ(engine::TextExcerpt("abcdef", 3), "abc... (6 bytes)");
    // The limit counts characters but the size shown counts bytes: 2 of the 3 letters are kept,
    // and all three take 6 bytes.
    EXPECT_EQ(engine::TextExcerpt("äöü", 2), "äö... (6 bytes)") << "cut between characters, not inside one";
}

// simulate --out makes the folder itself, never a mistyped path above it.
TEST(SimulateOut, MakesOnlyTheLastFolder) {
    testing_support::TempFolder temp;
    // Neither a nor a/b exists, so making c would mean making its parents too.
    const std::string nested = temp.File("a/b/c");
    const Outcome deep = RunWindcharge({"simulate", "--levels", "1", "--runs", "1", "--out", nested});
    EXPECT_EQ(deep.status, 2);
    EXPECT_EQ(deep.err.rfind("windcharge simulate: --out '" + nested + "': cannot make the folder", 0), 0u) << deep.err;
    // Looking at the top folder is enough: without it, nothing below it can exist.
    EXPECT_FALSE(std::filesystem::exists(temp.File("a"))) << "nothing made on the way";
}
