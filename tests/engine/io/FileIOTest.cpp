/*
 * Checks that text files are replaced whole or not at all, that reads give back the exact bytes,
 * and that failures carry path and reason. A write passes through the steps Open, Write, Flush and
 * Rename, using a ".tmp" file beside the target, and a fault hook can throw at a chosen step. The
 * hook and the change listener are set through static calls and outlast a test, so each test that
 * sets one clears it with an empty function.
 */
#include "engine/io/FileIO.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "support/TempFolder.h"
#include "support/WriteSteps.h"

using namespace engine;
using testing_support::TempFolder;

using testing_support::StepName;

// The parameter is the step at which the write is made to fail.
class FileIOFaults : public ::testing::TestWithParam<WriteStep> {};

TEST_P(FileIOFaults, AFailureAtAnyStepLeavesTheOldTextAndNoTemporaryFile) {
    TempFolder folder;
    std::string path = folder.File("level.dat");
    FileIO::WriteTextAtomic(path, "old");
    WriteStep failAt = GetParam();
    // The first write ran without the hook, so "old" is in place before anything can fail.
    FileIO::SetFaultHook([failAt](WriteStep step, const std::string&) {
        if (step == failAt) throw std::runtime_error("injected");
    });
    EXPECT_THROW(FileIO::WriteTextAtomic(path, "new"), std::runtime_error);
    // Cleared before the checks. EXPECT_THROW does not end the test when it fails, so this line is
    // reached even then.
    FileIO::SetFaultHook({});
    EXPECT_EQ(FileIO::ReadText(path), "old");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// Makes one test for each step, and the lambda puts the step's name in the test's name.
INSTANTIATE_TEST_SUITE_P(EachStep, FileIOFaults,
                         ::testing::Values(WriteStep::Open, WriteStep::Write, WriteStep::Flush, WriteStep::Rename),
                         [](const auto& info) { return StepName(info.param); });

TEST(FileIO, FileSystemFailuresCarryThePathAndTheReason) {
    TempFolder folder;
    // Neither "missing" nor "sub" exists, and a write does not create parent folders.
    std::string path = folder.File("missing/sub/level.dat");
    try {
        FileIO::WriteTextAtomic(path, "x");
        FAIL();
    } catch (const IoError& e) {
        EXPECT_EQ(e.Path(), path);
        EXPECT_EQ(e.Reason(), "No such file or directory");
    }
    EXPECT_THROW(FileIO::ReadText(folder.File("nothing")), IoError);
}

TEST(FileIO, WritesAndReadsBytesExactly) {
    TempFolder folder;
    // The two escaped bytes are one UTF-8 letter; a conversion on the way in or out would change
    // them.
    std::string text = "{\"a\":\"\xc3\xa9\"}";
    FileIO::WriteTextAtomic(folder.File("f"), text);
    EXPECT_EQ(FileIO::ReadText(folder.File("f")), text);
}

// The browser build syncs its storage from the change listener: it must hear each write only
// once the target holds the new text, each move aside, and nothing of a write that failed.
TEST(FileIO, TheChangeListenerHearsEachCompletedWriteAndMoveOnly) {
    TempFolder folder;
    const std::string path = folder.File("progression.dat");
    std::vector<std::string> heard;
    // Reading the file inside the callback shows what the target holds at the moment the listener
    // is called.
    FileIO::SetChangeListener([&](const std::string& changed) {
        heard.push_back(changed + "=" + (FileIO::Exists(changed) ? FileIO::ReadText(changed) : "?"));
    });
    FileIO::WriteTextAtomic(path, "one");
    // The listener must hear a write made with the third argument false as well.
    FileIO::WriteTextAtomic(path, "two", false);
    // Failing at Rename stops the write at its last step, where the target must still hold "two".
    FileIO::SetFaultHook([](WriteStep step, const std::string&) {
        if (step == WriteStep::Rename) throw IoError("disk", "full");
    });
    EXPECT_THROW(FileIO::WriteTextAtomic(path, "lost"), IoError);
    FileIO::SetFaultHook({});
    FileIO::MoveAside(path, folder.File("progression.dat.damaged"));
    FileIO::MoveAside(path, folder.File("again"));  // nothing left to move
    // The listener refers to the local vector by reference, so it must be gone before the test
    // returns.
    FileIO::SetChangeListener({});

    // The move is heard under its destination. Its text is "two", so "lost" never reached the
    // target, and the second move, with no file to act on, is silent.
    EXPECT_EQ(heard, (std::vector<std::string>{path + "=one", path + "=two",
                                               folder.File("progression.dat.damaged") + "=two"}));
}

// A temporary file an earlier crash left behind is replaced, not written through: its
// permission bits do not reach the target, and a link there leads nowhere.
TEST(FileIO, ALeftoverTemporaryFileIsReplacedNotReused) {
    TempFolder folder;
    const std::string path = folder.File("level.dat");
    const std::string outside = folder.File("outside.txt");
    FileIO::WriteTextAtomic(outside, "not ours");

    // The first pass leaves a plain file at the temporary path, the second a symbolic link to a
    // file that must stay untouched.
    for (bool asLink : {false, true}) {
        SCOPED_TRACE(asLink ? "a link" : "a readable file");
        std::filesystem::remove(path + ".tmp");
        if (asLink) {
            std::filesystem::create_symlink(outside, path + ".tmp");
        } else {
            FileIO::WriteTextAtomic(path + ".tmp", "stale");
            // Wider than the 0600 expected below, so a reused file would show in the target's
            // permissions.
            std::filesystem::permissions(path + ".tmp", std::filesystem::perms(0644));
        }
        FileIO::WriteTextAtomic(path, "new");
        EXPECT_EQ(FileIO::ReadText(path), "new");
        EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0600));
        // symlink_status looks at the link itself; a plain exists() would follow it and miss a
        // dangling one.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path + ".tmp")));
        EXPECT_EQ(FileIO::ReadText(outside), "not ours");
    }
}

TEST(FileIOLinks, ReadingWithLinksRefusedNeverGoesThroughALink) {
    testing_support::TempFolder folder;
    FileIO::WriteTextAtomic(folder.File("real"), "text");
    std::filesystem::create_symlink(folder.File("real"), folder.File("link"));
    // By default a read follows links; only Links::Refuse turns them down, and it leaves ordinary
    // files readable.
    EXPECT_EQ(FileIO::ReadText(folder.File("link")), "text");
    EXPECT_EQ(FileIO::ReadText(folder.File("real"), Links::Refuse), "text");
    try {
        FileIO::ReadText(folder.File("link"), Links::Refuse);
        ADD_FAILURE() << "read through the link";
    } catch (const IoError& e) {
        EXPECT_EQ(e.Reason(), "a symbolic link; not followed");
    }
    EXPECT_TRUE(FileIO::IsLink(folder.File("link")));
    EXPECT_FALSE(FileIO::IsLink(folder.File("real")));
}
