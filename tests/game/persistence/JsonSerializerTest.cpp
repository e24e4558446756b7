/*
 * Runs the save serializer against real files and compares three things: the record in memory, the
 * text on disk and the warnings in the log. Constructing a serializer already loads the file, or
 * creates it, so a test puts its starting file in place first and then calls Open(). Damaged
 * content is renamed aside and replaced by the defaults, whereas file-system failures surface as
 * IoError and leave what was there. The parameterized suites run one body over a table of damaged
 * texts and over the injected write steps.
 */
#include "game/persistence/JsonSerializer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "game/persistence/LevelSaveData.h"
#include "game/persistence/ProgressionSaveData.h"
#include "support/WriteSteps.h"
#include "support/game/SaveFolder.h"

using namespace engine;
using namespace game;
using namespace save_testing;
using testing_support::StepName;

namespace {

// GoogleTest builds a new fixture object for every test, so no file and no logged message carries
// over from one test to the next.
class JsonSerializerTest : public ::testing::Test {
protected:
    // Each call builds a fresh serializer on the same path, so a second Open() shows what the disk
    // holds, whatever an earlier serializer still has in memory. The braced return constructs the
    // result in place, without a copy or a move.
    JsonSerializer<ProgressionSaveData> Open() { return {folder.Path("progression.dat"), folder.clock}; }

    SaveFolder folder;
    LogCapture log;
};

// Removes the fault hook however the test ends.
struct FaultAt {
    // Steps before the chosen one run for real, because the hook throws only on a match. The step
    // is captured by value since the hook stays installed after this constructor has returned.
    explicit FaultAt(WriteStep step) {
        FileIO::SetFaultHook([step](WriteStep at, const std::string& path) {
            if (at == step) throw IoError(path, "injected failure at " + StepName(step));
        });
    }
    // The hook is set through a static call, so one left behind would also fail the saves of later
    // tests in the same process.
    ~FaultAt() { FileIO::SetFaultHook({}); }
};

}  // namespace

TEST_F(JsonSerializerTest, AMissingFileIsCreatedWithTheDefaultsAndReadBack) {
    auto serializer = Open();
    // Nothing has called SaveData(), so this text can only come from the constructor.
    EXPECT_EQ(folder.Read("progression.dat"), ProgressionDefaults);
    EXPECT_EQ(serializer.Data(), ProgressionSaveData{});
    // A first start is a normal case, not damage, so it must not log anything.
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(JsonSerializerTest, AnExistingFileIsReadAndLeftAsItWas) {
    folder.Write("progression.dat", ProgressionInPlay);
    auto serializer = Open();
    EXPECT_EQ(serializer.Data().Currency, 125);
    EXPECT_EQ(serializer.Data().Chargers.size(), 3u);
    // A load that wrote the file back with a field dropped or laid out differently would show
    // here.
    EXPECT_EQ(folder.Read("progression.dat"), ProgressionInPlay);
}

TEST_F(JsonSerializerTest, SavingTwiceWithoutAChangeWritesTheSameText) {
    folder.Write("progression.dat", ProgressionInPlay);
    auto serializer = Open();
    serializer.SaveData();
    const std::string first = folder.Read("progression.dat");
    serializer.SaveData();
    EXPECT_EQ(folder.Read("progression.dat"), first);
    // Without this check a serializer that writes a stable but different layout would still pass.
    EXPECT_EQ(first, ProgressionInPlay);
}

TEST_F(JsonSerializerTest, ClearDataLeavesExactlyTheDefaultsInMemoryAndInTheFile) {
    folder.Write("progression.dat", ProgressionInPlay);
    auto serializer = Open();
    // No SaveData() follows, so the reset has to reach the file by itself.
    serializer.ClearData();
    EXPECT_EQ(serializer.Data(), ProgressionSaveData{});
    EXPECT_EQ(folder.Read("progression.dat"), ProgressionDefaults);
}

TEST_F(JsonSerializerTest, LoadDataReplacesTheRecordWithTheFile) {
    auto serializer = Open();
    serializer.Data().Currency = 77;
    // The file changes while the serializer is open and 77 is unsaved, so the 125 below can only
    // come from a new read.
    folder.Write("progression.dat", ProgressionInPlay);
    serializer.LoadData();
    EXPECT_EQ(serializer.Data().Currency, 125);
}

// --- damaged files -------------------------------------------------------------

class DamagedFileRecovery : public JsonSerializerTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(DamagedFileRecovery, IsMovedAsideWithAWarningAndTreatedAsMissing) {
    const DamagedFile& damaged = GetParam();
    folder.Write("progression.dat", damaged.text);
    const std::string aside = folder.Path("progression.dat") + CorruptSuffix;

    auto serializer = Open();

    EXPECT_EQ(serializer.Data(), ProgressionSaveData{});
    EXPECT_EQ(folder.Read("progression.dat"), ProgressionDefaults);
    // The next line reads this file, so the test stops here if the file is not there.
    ASSERT_TRUE(FileIO::Exists(aside));
    EXPECT_EQ(FileIO::ReadText(aside), damaged.text);  // kept as it was, for inspection
    const auto warnings = log.Texts(LogLevel::Warning);
    // Stops the test before warnings[0] is indexed on an empty list, and also catches a recovery
    // that warns twice.
    ASSERT_EQ(warnings.size(), 1u);
    // The one warning has to name the original path, the reason and the place where the copy went.
    EXPECT_NE(warnings[0].find(folder.Path("progression.dat") + " is damaged"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(damaged.reason), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(aside), std::string::npos) << warnings[0];
}

// The entry's name becomes part of the test name, so names in the table must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EachKind, DamagedFileRecovery, ::testing::ValuesIn(DamagedProgressionFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JsonSerializerTest, ALevelFileOfTheWrongShapeIsRecoveredToo) {
    // This is valid JSON with a string where a number belongs, so the recovery is triggered by the
    // type and not by the syntax.
    folder.Write("level.dat", R"({"CurrentLevelNo":"3"})");
    JsonSerializer<LevelSaveData> serializer(folder.Path("level.dat"), folder.clock);
    EXPECT_EQ(serializer.Data(), LevelSaveData{});
    EXPECT_EQ(folder.Read("level.dat"), LevelDefaults);
    EXPECT_TRUE(FileIO::Exists(folder.Path("level.dat") + CorruptSuffix));
}

TEST_F(JsonSerializerTest, AnEarlierDamagedCopyIsNeverOverwritten) {
    const std::string aside = folder.Path("progression.dat") + CorruptSuffix;
    folder.Write("progression.dat", "first damage");
    // The temporary is dropped at once; loading and setting aside are done by its constructor,
    // which leaves a default file for the next write to damage again.
    Open();
    folder.Write("progression.dat", "second damage");
    Open();
    folder.Write("progression.dat", "third damage");
    Open();
    EXPECT_EQ(FileIO::ReadText(aside), "first damage");
    // Numbering starts at 2 once the plain name is taken. The third copy finds both the plain name
    // and -2 in use and so becomes -3.
    EXPECT_EQ(FileIO::ReadText(aside + "-2"), "second damage");
    EXPECT_EQ(FileIO::ReadText(aside + "-3"), "third damage");
}

// Mended: a save file that was a symbolic link was read through it, wherever it led.
TEST_F(JsonSerializerTest, ASaveFileThatIsASymbolicLinkIsNotReadThroughButSetAsideAsTheLink) {
    testing_support::TempFolder elsewhere;
    const std::string outside = elsewhere.File("progression.json");
    FileIO::WriteTextAtomic(outside, ProgressionInPlay);
    // The second target does not exist. An existence check that follows links would take such a
    // link for a missing file, so both cases must end the same way.
    for (const std::string& target : {outside, elsewhere.File("nothing-there")}) {
        // remove() deletes a link itself, not its target, and does not throw when nothing is
        // there, as with the set-aside copy in the first round.
        std::filesystem::remove(folder.Path("progression.dat"));
        std::filesystem::remove(folder.Path("progression.dat") + CorruptSuffix);
        std::filesystem::create_symlink(target, folder.Path("progression.dat"));
        // Empties the capture so that the count of one warning below holds for each round.
        log.Clear();

        auto serializer = Open();
        EXPECT_EQ(serializer.Data(), ProgressionSaveData{}) << target;
        EXPECT_FALSE(FileIO::IsLink(folder.Path("progression.dat"))) << target;
        EXPECT_EQ(folder.Read("progression.dat"), ProgressionDefaults) << target;
        // Reading the link's target proves that the link itself was moved, rather than a copy of
        // the content it led to.
        EXPECT_EQ(std::filesystem::read_symlink(folder.Path("progression.dat") + CorruptSuffix), target);
        const auto warnings = log.Texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u) << target;
        EXPECT_NE(warnings[0].find("is damaged (a symbolic link, not followed)"), std::string::npos) << warnings[0];
    }
    EXPECT_EQ(FileIO::ReadText(outside), ProgressionInPlay) << "what it led to is left alone";
}

// --- interrupted saves and file-system failures ----------------------------------

class InterruptedSave : public JsonSerializerTest, public ::testing::WithParamInterface<WriteStep> {};

TEST_P(InterruptedSave, LeavesTheOldFileReadableAndTheRecordInMemory) {
    folder.Write("progression.dat", ProgressionInPlay);
    auto serializer = Open();
    serializer.Data().Currency = 999;
    {
        // The inner scope ends the fault before the later saves, which need a working file system.
        FaultAt fault(GetParam());
        EXPECT_THROW(serializer.SaveData(), IoError);
    }
    EXPECT_EQ(folder.Read("progression.dat"), ProgressionInPlay);
    // A new serializer reads 125 from the disk while the first one still holds the unsaved 999.
    EXPECT_EQ(Open().Data().Currency, 125);
    // A failed save must also clear away its partly written neighbour file.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("progression.dat.tmp")));
    // Nothing was lost from memory: the next save goes through.
    EXPECT_EQ(serializer.Data().Currency, 999);
    serializer.SaveData();
    EXPECT_EQ(Open().Data().Currency, 999);
}

INSTANTIATE_TEST_SUITE_P(EachStep, InterruptedSave,
                         ::testing::Values(WriteStep::Open, WriteStep::Write, WriteStep::Flush, WriteStep::Rename),
                         [](const auto& info) { return StepName(info.param); });

TEST_F(JsonSerializerTest, AFolderThatCannotHoldTheFileRaisesAnIoErrorNamingThePath) {
    folder.Write("blocker", "a regular file where the folder should be");
    // The parent of this path is a regular file, so the save file can be neither read nor created
    // there.
    const std::string path = folder.Path("blocker") + "/progression.dat";
    try {
        JsonSerializer<ProgressionSaveData> serializer(path, folder.clock);
        FAIL() << "expected an IoError";
    } catch (const IoError& e) {
        EXPECT_EQ(e.Path(), path);
        // This is the usual POSIX system text for ENOTDIR.
        EXPECT_EQ(e.Reason(), "Not a directory");
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    }
}

TEST_F(JsonSerializerTest, AFolderInThePlaceOfTheFileIsAFileSystemFailureNotDamage) {
    std::filesystem::create_directory(folder.Path("progression.dat"));
    EXPECT_THROW(Open(), IoError);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("progression.dat")));
    // A directory is not damaged content, so renaming it aside would move away something the
    // serializer does not own.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("progression.dat") + CorruptSuffix));
}

TEST_F(JsonSerializerTest, ARecordWithNoTextFormIsRefusedAndTheFileKept) {
    folder.Write("progression.dat", ProgressionInPlay);
    auto serializer = Open();
    // Infinity has no JSON form, so the save must fail while making the text, before the good file
    // is replaced.
    serializer.Data().Chargers[1].ChargedAmount = std::numeric_limits<float>::infinity();
    try {
        serializer.SaveData();
        FAIL() << "expected a SaveFormatError";
    } catch (const SaveFormatError& e) {
        // A JSON Pointer counts array items from zero, so the second charger is /Chargers/1.
        EXPECT_EQ(e.Pointer(), "/Chargers/1/ChargedAmount");
        EXPECT_NE(std::string(e.what()).find(folder.Path("progression.dat")), std::string::npos) << e.what();
    }
    EXPECT_EQ(folder.Read("progression.dat"), ProgressionInPlay);
}
