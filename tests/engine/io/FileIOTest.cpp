#include "engine/io/FileIO.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempFolder.h"

using namespace engine;
using testing_support::TempFolder;

namespace {
std::string StepName(WriteStep step) {
    switch (step) {
        case WriteStep::Open: return "Open";
        case WriteStep::Write: return "Write";
        case WriteStep::Flush: return "Flush";
        case WriteStep::Rename: return "Rename";
    }
    return "Unknown";
}
}  // namespace

class FileIOFaults : public ::testing::TestWithParam<WriteStep> {};

TEST_P(FileIOFaults, AFailureAtAnyStepLeavesTheOldTextAndNoTemporaryFile) {
    TempFolder folder;
    std::string path = folder.File("level.dat");
    FileIO::WriteTextAtomic(path, "old");
    WriteStep failAt = GetParam();
    FileIO::SetFaultHook([failAt](WriteStep step, const std::string&) {
        if (step == failAt) throw std::runtime_error("injected");
    });
    EXPECT_THROW(FileIO::WriteTextAtomic(path, "new"), std::runtime_error);
    FileIO::SetFaultHook({});
    EXPECT_EQ(FileIO::ReadText(path), "old");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

INSTANTIATE_TEST_SUITE_P(EachStep, FileIOFaults,
                         ::testing::Values(WriteStep::Open, WriteStep::Write, WriteStep::Flush, WriteStep::Rename),
                         [](const auto& info) { return StepName(info.param); });

TEST(FileIO, FileSystemFailuresCarryThePathAndTheReason) {
    TempFolder folder;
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
    std::string text = "{\"a\":\"\xc3\xa9\"}";
    FileIO::WriteTextAtomic(folder.File("f"), text);
    EXPECT_EQ(FileIO::ReadText(folder.File("f")), text);
}
