// A disk that will not take a save (full, read-only, failing) never stops the game and never
// costs the player what was saved before: every way a write can fail, played through the
// fault-injecting file system on the data folder, on the save files and the preferences.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/FaultyFileSystem.h"
#include "engine/io/Preferences.h"
#include "engine/io/SaveStatus.h"
#include "game/persistence/JsonSerializer.h"
#include "game/persistence/LevelSaveData.h"
#include "game/persistence/ProgressionSaveData.h"
#include "support/game/FrameTestKit.h"
#include "support/game/LevelTestKit.h"
#include "support/game/SaveFolder.h"

using namespace game;
using namespace save_testing;
using engine::DiskFault;

namespace {

// One row of the parameter table. The name ends up in the test's own name, and the reason is
// compared whole with the status's text, so a change of wording there has to be made here too.
struct Fault {
    const char* name;
    DiskFault fault;
    std::string reason;  // as the player reads it
};

// gtest prints a parameter through this operator. Without it, a failing case would be shown as the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const Fault& f) { return out << f.name; }

// The first two rows share a reason: a disk that takes part of the data and then fills up must
// read the same to the player as one that was full from the start.
const Fault Faults[] = {
    {"DiskFull", DiskFault::Full, "no space left on device"},
    {"ShortWriteThenFull", DiskFault::ShortWriteThenFull, "no space left on device"},
    {"ReadOnlyFolder", DiskFault::ReadOnly, "permission denied"},
    {"FsyncFails", DiskFault::SyncFails, "input/output error"},
    {"RenameFails", DiskFault::RenameFails, "device or resource busy"},
};

// The faulty file system in place on a folder for as long as this lives.
class FailingDisk {
public:
    // The installed pointer refers to a member of this object, so the object must stay in scope
    // for as long as anything may write. Two of these must not overlap, because the first to go
    // takes the other's file system out of use as well.
    FailingDisk(const std::filesystem::path& folder, DiskFault fault) : _disk(folder, fault) {
        engine::FileSystem::Use(&_disk);
    }
    // The body runs before _disk is destroyed, so the file system is out of use before its object
    // is gone.
    ~FailingDisk() { engine::FileSystem::Use(nullptr); }
    // Clears the fault but leaves the faulty file system installed, so a save that follows takes
    // the same route as the one that failed.
    void Heal() { _disk.SetFault(DiskFault::None); }
    int Failures() const { return _disk.Failures(); }

private:
    engine::FaultyFileSystem _disk;
};

// Directory iteration has no fixed order. Sorting lets the result be compared with a literal list.
std::vector<std::string> FolderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// gtest builds a new fixture for each test and fault, so no log line, file or recorded failure
// carries over from one case to the next.
class EachFault : public ::testing::TestWithParam<Fault> {
protected:
    engine::LogCapture log;
    SaveFolder folder;
    engine::SaveStatus status;
};

}  // namespace

TEST_P(EachFault, ASaveThatFailsKeepsTheOldFileAndTheRecordAndIsWrittenAtTheNextSave) {
    const Fault& f = GetParam();
    folder.Write("progression.dat", ProgressionInPlay);
    // Built while the disk still works, so the record in play is loaded from the file. Passing the
    // status is what turns a failed write into a recorded failure; without one it is thrown.
    JsonSerializer<ProgressionSaveData> serializer(folder.Path("progression.dat"), folder.clock, &status);
    serializer.Data().Currency = 999;
    {
        FailingDisk disk(folder.temp.Path(), f.fault);
        EXPECT_NO_THROW(serializer.SaveData());
        // Shows that the fault was really met, so the checks below speak of a failed write and not
        // of one that was not tried.
        EXPECT_GT(disk.Failures(), 0);
        EXPECT_TRUE(serializer.Unsaved());
        EXPECT_EQ(folder.Read("progression.dat"), ProgressionInPlay) << "nothing older is lost";
        EXPECT_EQ(FolderNames(folder.temp.Path()), std::vector<std::string>{"progression.dat"})
            << "no temporary file is left";
        EXPECT_TRUE(status.HasFailure());
        EXPECT_EQ(status.FailureReason(), f.reason);
        EXPECT_EQ(serializer.Data().Currency, 999) << "the game goes on with what it had";
        // An assertion that ends the test, because the next line reads element 0.
        ASSERT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
        EXPECT_NE(log.Texts(engine::LogLevel::Warning)[0].find("Progress could not be saved"), std::string::npos);
        serializer.SaveData();  // still failing: said once
        EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
        // The same serializer saves again with no new change to its data: the 999 kept in memory
        // is what must now reach the file.
        disk.Heal();
        serializer.SaveData();
    }
    EXPECT_FALSE(serializer.Unsaved());
    EXPECT_FALSE(status.HasFailure());
    // Parsed from the file and not asked of the serializer, which held 999 all along.
    EXPECT_EQ(SaveJson::Read<ProgressionSaveData>(folder.Read("progression.dat")).Currency, 999);
}

TEST_P(EachFault, APreferenceThatCannotBeWrittenStaysInMemoryAndIsWrittenLater) {
    const Fault& f = GetParam();
    // A first write on the working disk leaves a file holding 1, so the failed write has an older
    // value to preserve.
    engine::Preferences({folder.temp.Path()}).SetInt("Haptic", 1);
    const std::string before = folder.Read("prefs.json");
    engine::Preferences prefs(folder.temp.Path(), &status);
    {
        FailingDisk disk(folder.temp.Path(), f.fault);
        EXPECT_NO_THROW(prefs.SetInt("Haptic", 0));
        // The file still holds 1 and the fallback is 1, so a 0 can only come from memory.
        EXPECT_EQ(prefs.GetInt("Haptic", 1), 0);
        EXPECT_TRUE(prefs.Unsaved());
        EXPECT_EQ(folder.Read("prefs.json"), before);
        EXPECT_EQ(status.FailureReason(), f.reason);
        disk.Heal();
        // Writes the value still pending, without another SetInt.
        prefs.WriteUnsaved();
    }
    EXPECT_FALSE(status.HasFailure());
    // A new Preferences object reads the folder afresh, so the 0 comes from the disk and not from
    // the memory of prefs.
    EXPECT_EQ(engine::Preferences(folder.temp.Path()).GetInt("Haptic", 1), 0);
}

// The fault's name becomes the end of the test name, as in Disk/EachFault.(test)/DiskFull. gtest
// wants these names unique and made of letters, digits and underscores, so a new row in Faults
// must keep to that.
INSTANTIATE_TEST_SUITE_P(Disk, EachFault, ::testing::ValuesIn(Faults),
                         [](const auto& info) { return info.param.name; });

TEST(SaveFailure, WithoutAStatusAFailedWriteStillThrowsItsIoError) {
    SaveFolder folder;
    // Built before the fault is installed, so the exception can only come from SaveData inside the
    // check.
    JsonSerializer<LevelSaveData> serializer(folder.Path("level.dat"), folder.clock);
    FailingDisk disk(folder.temp.Path(), DiskFault::Full);
    EXPECT_THROW(serializer.SaveData(), engine::IoError);
}

TEST(SaveFailure, AFirstStartOnAReadOnlyFolderPlaysFromTheDefaults) {
    SaveFolder folder;
    engine::SaveStatus status;
    // Installed before the serializer is built, so the constructor itself meets the read-only
    // folder. It must neither throw nor leave a file behind, and the defaults count as unsaved.
    FailingDisk disk(folder.temp.Path(), DiskFault::ReadOnly);
    JsonSerializer<ProgressionSaveData> serializer(folder.Path("progression.dat"), folder.clock, &status);
    EXPECT_EQ(serializer.Data(), ProgressionSaveData{});
    EXPECT_TRUE(serializer.Unsaved());
    EXPECT_TRUE(FolderNames(folder.temp.Path()).empty());
}

TEST(SaveFailure, ADamagedFileThatCannotBeSetAsideIsNeverWrittenOver) {
    SaveFolder folder;
    engine::SaveStatus status;
    engine::LogCapture log;
    // Text that cannot be parsed may still be worth rescuing, so the order matters: it must be
    // moved to its set-aside name before a new save takes the old name. While the move fails, the
    // write has to be held back too.
    folder.Write("progression.dat", "not a save");
    FailingDisk disk(folder.temp.Path(), DiskFault::ReadOnly);
    JsonSerializer<ProgressionSaveData> serializer(folder.Path("progression.dat"), folder.clock, &status);
    EXPECT_EQ(serializer.Data(), ProgressionSaveData{});
    // Changes the defaults that stand in for the unreadable record. The 5 must wait in memory
    // through the refused save and appear in the file after the healed one.
    serializer.Data().Currency = 5;
    serializer.SaveData();
    EXPECT_EQ(folder.Read("progression.dat"), "not a save");
    disk.Heal();
    serializer.SaveData();  // set aside first, then written
    EXPECT_EQ(folder.Read("progression.dat" + CorruptSuffix), "not a save");
    EXPECT_EQ(SaveJson::Read<ProgressionSaveData>(folder.Read("progression.dat")).Currency, 5);
    // The copy is listed once, by file name without its folder, although an earlier attempt to set
    // it aside had failed.
    EXPECT_EQ(status.SetAsideCopies(), std::vector<std::string>{"progression.dat" + CorruptSuffix});
}

// --- the game on a failing disk ----------------------------------------------------------------

namespace {

class GameOnAFailingDisk : public ::testing::Test {
protected:
    void TearDown() override {
        // The world has to be stopped before the count, since its listeners are still registered
        // while it runs. One left behind would also be called by events raised in later tests.
        game.Stop();
        EXPECT_EQ(frame_test::TotalListenerCount(), 0u);
    }
    // Parses the file anew at each call, so tests can compare what is on the disk with what the
    // running game holds.
    ProgressionSaveData Saved() { return SaveJson::Read<ProgressionSaveData>(game.data.Read("progression.dat")); }
    LevelSaveData SavedLevel() { return SaveJson::Read<LevelSaveData>(game.data.Read("level.dat")); }
    engine::SaveStatus& Status() { return game.world->Get<engine::SaveStatus>(); }

    engine::LogCapture log;
    level_testing::LevelGame game;
};

}  // namespace

TEST_F(GameOnAFailingDisk, APauseThatCannotSaveLetsThePlayGoOnAndTheNextPauseSaves) {
    auto& levels = game.Run();
    levels.AddCurrency(50);
    // Pausing is what saves. This first pause puts 150 on the disk as the state that the failed
    // save must leave alone.
    game.world->SetApplicationPaused(true);
    game.world->SetApplicationPaused(false);
    const ProgressionSaveData before = Saved();
    ASSERT_EQ(before.Currency, 150);

    FailingDisk disk(game.data.temp.Path(), DiskFault::Full);
    // 150 + 25 = 175 exists only in memory until the disk heals.
    levels.AddCurrency(25);
    game.world->SetApplicationPaused(true);
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(Status().FailureReason(), "no space left on device");
    game.world->SetApplicationPaused(false);
    // One second of play in steps of 0.1, to show that the failed save does not upset the running
    // game.
    for (int i = 0; i < 10; ++i) game.world->Tick(0.1);
    EXPECT_EQ(levels.Currency(), 175) << "the game goes on";

    disk.Heal();
    game.world->SetApplicationPaused(true);
    EXPECT_EQ(Saved().Currency, 175);
    EXPECT_FALSE(Status().HasFailure());
}

TEST_F(GameOnAFailingDisk, QuittingAfterAFailedSaveEndsCleanlyAndKeepsTheOlderSave) {
    auto& levels = game.Run();
    levels.AddCurrency(50);
    game.world->SetApplicationPaused(true);
    const ProgressionSaveData before = Saved();
    FailingDisk disk(game.data.temp.Path(), DiskFault::ReadOnly);
    levels.AddCurrency(1);
    EXPECT_NO_THROW(game.world->Quit());
    // The disk is still failing here, since it lives to the end of the test. TearDown calls Stop
    // once more, so Stop must bear a second call.
    EXPECT_NO_THROW(game.Stop());  // the destroy-time save fails too, quietly
    EXPECT_EQ(Saved(), before);
}

// A level change that cannot reach level.dat must not clear progression.dat on the disk: the
// next start would then be the finished level, empty. Both are written, in order, once the
// disk takes them again.
TEST_F(GameOnAFailingDisk, ALevelChangeThatCannotWriteLevelDatKeepsTheFinishedLevelOnTheDisk) {
    auto& levels = game.Run();
    for (int i = 0; i < 3; ++i) levels.GetCharger()->ChargeCharger(100);
    for (int i = 0; i < 60; ++i) levels.GainCurrency();
    game.world->SetApplicationPaused(true);
    game.world->SetApplicationPaused(false);
    // Snapshot of the finished level's progression, the state that has to stay paired with level 1
    // in level.dat.
    const ProgressionSaveData finished = Saved();

    // Only level.dat fails: the progression's clear would land if it were tried.
    struct LevelDatOnly : engine::FileSystem {
        // Only a rename onto level.dat fails, with errno and -1 as a real rename reports it.
        // Everything else goes to the base class, so a write of progression.dat would succeed and
        // show up in the check below.
        int Rename(const char* from, const char* to) override {
            if (std::filesystem::path(to).filename() == "level.dat") {
                errno = ENOSPC;
                return -1;
            }
            return engine::FileSystem::Rename(from, to);
        }
    } levelDatFails;
    engine::FileSystem::Use(&levelDatFails);
    // The win followed by the restart makes the level change. The tick and the pause after it give
    // the game its chances to save, with level.dat still refusing.
    EventManager::LevelSuccessEvent.Raise();
    levels.RestartLevel();
    game.world->Tick(0.02);
    game.world->SetApplicationPaused(true);
    game.world->SetApplicationPaused(false);
    // The disk stays one level behind the game: 1 in the file, 2 in memory.
    EXPECT_EQ(SavedLevel().CurrentLevelNo, 1);
    EXPECT_EQ(Saved(), finished) << "the finished level's progression stays beside its level.dat";
    EXPECT_EQ(levels.CurrentLevelNo(), 2) << "the game plays on, on the next level";

    // The local file system must be out of use before the test returns, because TearDown stops the
    // game after levelDatFails is gone.
    engine::FileSystem::Use(nullptr);
    levels.AddCurrency(7);
    game.world->SetApplicationPaused(true);
    EXPECT_EQ(SavedLevel().CurrentLevelNo, 2);
    EXPECT_EQ(Saved().Currency, levels.Currency());
    // The key marks a level change still under way. Left behind, it would say that the two files
    // do not yet belong together.
    EXPECT_FALSE(game.world->Prefs().HasKey(DataManager::LevelChangeKey)) << "the change is complete on the disk";
}

// The start notice speaks of the saved game; damaged preferences are only logged.
TEST(SaveFailure, DamagedPreferencesAreSetAsideWithoutTellingThePlayerOfALostGame) {
    SaveFolder folder;
    engine::SaveStatus status;
    engine::LogCapture log;
    folder.Write("prefs.json", "{not json");
    // The status is passed in on purpose: the empty list below then shows that preferences leave
    // it alone, and not merely that they had no status to tell.
    engine::Preferences prefs(folder.temp.Path(), &status, &folder.clock);
    EXPECT_EQ(folder.Read("prefs.json" + CorruptSuffix), "{not json");
    EXPECT_TRUE(status.SetAsideCopies().empty());
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
}
