/*
 * Starts a world with a DataManager on a temporary folder, then checks what the save files hold,
 * what the two save managers return and whether the FirstSession preference was stored. Calling
 * StartRun again acts as the next start of the game: what is on disk stays, what was in memory
 * goes. Init resets both save files while that preference is missing and keeps readable files once
 * it is there, so a test of a later start runs Init once before it plants its own text. Failures
 * are brought about with damaged text, folders that cannot be written and a fault hook in the file
 * layer.
 */
#include "game/persistence/DataManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"
#include "engine/io/SaveStatus.h"
#include "support/game/SaveFolder.h"

using namespace engine;
using namespace game;
using namespace save_testing;

namespace {

// The values differ from the defaults (level number 5, where a reset gives 1), so a test can tell
// a kept file from a reset one.
const std::string LevelInPlay = R"({"CurrentLevelIndex":4,"CurrentLevelNo":5,"LevelIndicesToRepeat":[1,0]})";

// One run of the game: a world on the test's data folder with a DataManager in it.
class DataManagerTest : public ::testing::Test {
protected:
    // The returned reference belongs to the new world and dangles after the next StartRun, so a
    // test that starts twice has to take the reference again.
    DataManager& StartRun(const std::filesystem::path& dataFolder) {
        // The old world has to go first: assigning straight away would build the new world while
        // the old one still had the same data folder.
        world.reset();
        world = std::make_unique<World>(
            WorldOptions{.seed = 1, .dataFolder = dataFolder, .wallClock = &folder.clock, .stampClock = &folder.clock});
        return world->CreateGameObject("Data").AddComponent<DataManager>();
    }
    DataManager& StartRun() { return StartRun(folder.temp.Path()); }
    bool HasFirstSessionKey() { return world->Prefs().HasKey("FirstSession"); }

    // Declared before the world so that it is destroyed after it: the world holds pointers to this
    // folder's clock.
    SaveFolder folder;
    std::unique_ptr<World> world;
};

}  // namespace

TEST_F(DataManagerTest, TheFirstRunWritesBothDefaultFilesAndRecordsThatItRan) {
    StartRun().Init();
    EXPECT_EQ(folder.Read("level.dat"), LevelDefaults);
    EXPECT_EQ(folder.Read("progression.dat"), ProgressionDefaults);
    // The fallback is 1, so a 0 can come only from a stored key; a missing key would read as 1 and
    // fail.
    EXPECT_EQ(world->Prefs().GetInt("FirstSession", 1), 0);
}

TEST_F(DataManagerTest, ALaterRunKeepsTheStoredValues) {
    // This first Init stores the FirstSession key. Without it the second Init would count as a
    // first run and reset the two files planted below.
    StartRun().Init();
    folder.Write("level.dat", LevelInPlay);
    folder.Write("progression.dat", ProgressionInPlay);

    auto& data = StartRun();
    data.Init();

    EXPECT_EQ(data.LevelSaveManager().CurrentLevelNo(), 5);
    EXPECT_EQ(data.LevelSaveManager().LevelIndicesToRepeat(), (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(data.ProgressionSaveManager().Currency(), 125);
    EXPECT_EQ(data.ProgressionSaveManager().Windmills().size(), 2u);
    EXPECT_EQ(folder.Read("level.dat"), LevelInPlay);
    EXPECT_EQ(folder.Read("progression.dat"), ProgressionInPlay);
}

// No Init has run in this folder before the files are planted, so they exist without the key, and
// Init takes that for a first run even though both are readable.
TEST_F(DataManagerTest, FilesFromAnEarlierInstallWithoutTheKeyAreReset) {
    folder.Write("level.dat", LevelInPlay);
    folder.Write("progression.dat", ProgressionInPlay);
    auto& data = StartRun();
    // A reader listed before the data manager opens the old file lazily; the reset follows.
    EXPECT_EQ(data.LevelSaveManager().CurrentLevelNo(), 5);

    data.Init();

    EXPECT_EQ(data.LevelSaveManager().CurrentLevelNo(), 1);
    EXPECT_EQ(data.ProgressionSaveManager().Currency(), -1);
    EXPECT_EQ(folder.Read("level.dat"), LevelDefaults);
    EXPECT_EQ(folder.Read("progression.dat"), ProgressionDefaults);
    EXPECT_EQ(world->Prefs().GetInt("FirstSession", 1), 0);
}

TEST_F(DataManagerTest, ClearAllDataResetsBothFiles) {
    folder.Write("level.dat", LevelInPlay);
    folder.Write("progression.dat", ProgressionInPlay);
    // Called without Init, so the reset seen here is the work of ClearAllData alone.
    StartRun().ClearAllData();
    EXPECT_EQ(folder.Read("level.dat"), LevelDefaults);
    EXPECT_EQ(folder.Read("progression.dat"), ProgressionDefaults);
}

TEST_F(DataManagerTest, ADamagedSaveNeverStopsStartUp) {
    // Stores the key first; otherwise the next Init would reset both files as a first run, and the
    // defaults below would prove nothing about damage.
    StartRun().Init();
    // An empty file counts as damaged, not as missing: it is set aside and warned about like the
    // other one, which makes two warnings in all.
    folder.Write("level.dat", "");
    folder.Write("progression.dat", R"({"Currency":"abc"})");
    LogCapture log;

    auto& data = StartRun();
    ASSERT_NO_THROW(data.Init());

    EXPECT_EQ(data.LevelSaveManager().CurrentLevelNo(), 1);
    EXPECT_EQ(data.ProgressionSaveManager().Currency(), -1);
    EXPECT_EQ(folder.Read("progression.dat"), ProgressionDefaults);
    EXPECT_EQ(folder.Read("progression.dat" + CorruptSuffix), R"({"Currency":"abc"})");
    EXPECT_TRUE(FileIO::Exists(folder.Path("level.dat" + CorruptSuffix)));
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 2u);
}

TEST_F(DataManagerTest, AMissingDataFolderIsCreatedPrivateToTheUser) {
    const auto dataFolder = folder.temp.Path() / "share" / "windcharge";
    StartRun(dataFolder).Init();
    struct stat st {};
    ASSERT_EQ(::stat(dataFolder.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions to
    // compare.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(FileIO::ReadText((dataFolder / "level.dat").string()), LevelDefaults);
}

// Whatever the process's umask allows, the data folder and every file the game writes
// there (preferences, both saves, set-aside copies of damaged saves) are the user's alone,
// and nothing is written beside the folder.
TEST_F(DataManagerTest, TheDataFolderAndEveryFileInItArePrivateWhateverTheUmask) {
    const auto dataFolder = folder.temp.Path() / "share" / "windcharge";
    // With a umask of 0 the system takes no permission bits away, so private modes can come only
    // from what the code asks for. The umask belongs to the whole process, so the old one is put
    // back after the last write.
    const mode_t umaskBefore = ::umask(0);
    StartRun(dataFolder).Init();
    FileIO::WriteTextAtomic((dataFolder / "level.dat").string(), "../../outside");  // damaged on the next start
    LogCapture log;
    StartRun(dataFolder).Init();
    world->Prefs().SetInt("Sound", 1);
    ::umask(umaskBefore);

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder)) {
        names.push_back(entry.path().filename().string());
        EXPECT_EQ(entry.status().permissions(), std::filesystem::perms(0600)) << entry.path();
    }
    // A directory iterator gives entries in no set order, so the names are sorted before they are
    // compared with the list.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"level.dat", "level.dat" + CorruptSuffix, "prefs.json", "progression.dat"}));
    for (const auto& made : {dataFolder, dataFolder.parent_path()})
        EXPECT_EQ(std::filesystem::status(made).permissions(), std::filesystem::perms(0700)) << made;
    // Only the folders it made: no file, and nothing the damaged text named, beside them.
    std::vector<std::filesystem::path> around;
    // A folder is visited before its contents, so the parent comes ahead of the data folder and
    // the result needs no sorting.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.temp.Path()))
        if (entry.path().parent_path() != dataFolder) around.push_back(entry.path());
    EXPECT_EQ(around, (std::vector<std::filesystem::path>{dataFolder.parent_path(), dataFolder}));
}

// Every kind of damage, in either save file, on a start of the game: the start goes on
// with defaults for that file, the damaged text is kept beside it, a warning names the
// file and why, and the other file keeps what it held.
struct DamagedStart {
    std::string file;
    DamagedFile damage;
};

// Built on the fixture above, so each case gets its own temporary folder and StartRun.
class DamagedSaveAtStart : public DataManagerTest, public ::testing::WithParamInterface<DamagedStart> {};

TEST_P(DamagedSaveAtStart, SetsTheFileAsideAndKeepsTheOther) {
    const DamagedStart& c = GetParam();
    const bool level = c.file == "level.dat";
    // Makes the start under test a later run, where files are read and judged instead of being
    // reset for lack of the key.
    StartRun().Init();
    const std::string other = level ? "progression.dat" : "level.dat";
    const std::string otherText = level ? ProgressionInPlay : LevelInPlay;
    folder.Write(other, otherText);
    folder.Write(c.file, c.damage.text);
    LogCapture log;

    auto& data = StartRun();
    ASSERT_NO_THROW(data.Init());

    EXPECT_EQ(folder.Read(c.file), level ? LevelDefaults : ProgressionDefaults);
    EXPECT_EQ(folder.Read(c.file + CorruptSuffix), c.damage.text);
    EXPECT_EQ(folder.Read(other), otherText);
    // Reads the undamaged file through its manager: 125 is the currency in ProgressionInPlay, 5
    // the level number in LevelInPlay.
    EXPECT_EQ(level ? data.ProgressionSaveManager().Currency() : data.LevelSaveManager().CurrentLevelNo(),
              level ? 125 : 5);
    const auto warnings = log.Texts(LogLevel::Warning);
    // An ASSERT, because the checks below index the first warning. The count also shows that the
    // undamaged file raised none.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(folder.Path(c.file) + " is damaged"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(c.damage.reason), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("moved it to " + folder.Path(c.file + CorruptSuffix)), std::string::npos) << warnings[0];
}

// Text that opens with a brace and a quote names fields, so it is tried on progression.dat alone;
// other text is tried on both files. For example, {"Currency":"abc"} gives one case, an empty text
// two.
std::vector<DamagedStart> DamagedStarts() {
    std::vector<DamagedStart> cases;
    for (const DamagedFile& damage : DamagedProgressionFiles()) {
        cases.push_back({"progression.dat", damage});
        // The damage of the text as a whole is the same in level.dat; the fields differ.
        if (!damage.text.starts_with("{\"")) cases.push_back({"level.dat", damage});
    }
    // Damage to level.dat's own fields. 2147483648 is one more than a 32-bit integer holds, and
    // the path /LevelIndicesToRepeat/1 counts from zero, so it points at the "2" in quotes.
    for (const DamagedFile& damage : std::vector<DamagedFile>{
             {"LevelNoText", R"({"CurrentLevelNo":"3"})", "/CurrentLevelNo: expected a 32-bit integer"},
             {"IndexTooLarge", R"({"CurrentLevelIndex":2147483648})", "out of 32-bit integer range"},
             {"RepeatNotANumber", R"({"LevelIndicesToRepeat":[1,"2"]})", "/LevelIndicesToRepeat/1"},
             {"RepeatsNotAList", R"({"LevelIndicesToRepeat":3})", "/LevelIndicesToRepeat: expected an array"},
         })
        cases.push_back({"level.dat", damage});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EachFileAndKind, DamagedSaveAtStart, ::testing::ValuesIn(DamagedStarts()),
                         [](const ::testing::TestParamInfo<DamagedStart>& info) {
                             // The file goes into the name because the same damage can be listed
                             // for both files, and test names within a suite must be unique.
                             return (info.param.file == "level.dat" ? std::string("Level")
                                                                    : std::string("Progression")) +
                                    info.param.damage.name;
                         });

TEST_F(DataManagerTest, AFolderThatCannotBeMadeIsReportedAndTheFirstRunIsTriedAgain) {
    folder.Write("blocker", "a regular file where the data folder's parent should be");
    // The parent of this path is a regular file, so no folder can be made under it, whoever runs
    // the test.
    const auto dataFolder = folder.temp.Path() / "blocker" / "windcharge";
    EXPECT_NO_THROW(StartRun(dataFolder).Init());
    EXPECT_EQ(world->Get<SaveStatus>().FailureReason(), "not a directory");
    EXPECT_FALSE(HasFirstSessionKey());
}

TEST_F(DataManagerTest, AFolderWithoutWritePermissionIsReportedNamingTheReason) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permission bits do not stop root (EachFault covers it through the file layer)";
    const auto dataFolder = folder.temp.Path() / "readonly";
    std::filesystem::create_directory(dataFolder);
    // The folder can still be listed and entered, so it is the writing that fails.
    std::filesystem::permissions(dataFolder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_NO_THROW(StartRun(dataFolder).ProgressionSaveManager().SaveCurrency(3));
    EXPECT_EQ(world->Get<SaveStatus>().FailureReason(), "permission denied");
    std::filesystem::permissions(dataFolder, std::filesystem::perms::owner_all);
}

TEST_F(DataManagerTest, AResetThatFailsHalfwayIsTriedAgainOnTheNextRun) {
    folder.Write("level.dat", LevelInPlay);
    folder.Write("progression.dat", ProgressionInPlay);
    auto& data = StartRun();
    // The fault hits only the rename of progression.dat, the step that puts the new text in place,
    // so level.dat can still be reset while progression.dat keeps its old text.
    FileIO::SetFaultHook([](WriteStep step, const std::string& path) {
        if (step == WriteStep::Rename && path.ends_with("progression.dat"))
            throw IoError(path, "No space left on device");
    });
    EXPECT_NO_THROW(data.Init());
    // The hook is not tied to a world, so it has to be cleared here or it would also fail the next
    // run's reset.
    FileIO::SetFaultHook({});
    EXPECT_EQ(folder.Read("progression.dat"), ProgressionInPlay);
    EXPECT_FALSE(HasFirstSessionKey());

    // The key was not stored after the half-done reset, so this start counts as a first run again
    // and finishes the job.
    StartRun().Init();
    EXPECT_EQ(folder.Read("progression.dat"), ProgressionDefaults);
    EXPECT_EQ(world->Prefs().GetInt("FirstSession", 1), 0);
}

// The reset lands later in the same run: that run's progress must not be reset by the next start.
TEST_F(DataManagerTest, AFirstRunWhoseResetLandsAtALaterSaveIsMarkedDoneThen) {
    auto& data = StartRun();
    FileIO::SetFaultHook([](WriteStep step, const std::string& path) {
        if (step == WriteStep::Rename && path.ends_with("progression.dat"))
            throw IoError(path, "No space left on device");
    });
    data.Init();
    FileIO::SetFaultHook({});
    EXPECT_FALSE(HasFirstSessionKey());
    data.ProgressionSaveManager().SetCurrency(77, false);
    data.ProgressionSaveManager().SaveData();
    // With the fault gone the save above reaches the disk, and CatchUp then stores the key that
    // Init had to leave out.
    EXPECT_TRUE(data.CatchUp());
    EXPECT_EQ(world->Prefs().GetInt("FirstSession", 1), 0);

    auto& next = StartRun();
    next.Init();
    // 77 shows that the key was honoured; another first-run reset would have put the currency back
    // to -1.
    EXPECT_EQ(next.ProgressionSaveManager().Currency(), 77);
}

TEST_F(DataManagerTest, AWorldWithoutADataFolderHasNowhereToSave) {
    // A world made without options has no data folder. That is a mistake in the setup, so Init
    // throws, unlike the disk failures above, which it reports without throwing.
    world = std::make_unique<World>();
    auto& data = world->CreateGameObject("Data").AddComponent<DataManager>();
    EXPECT_THROW(data.Init(), std::logic_error);
}
