#include "game/persistence/DataManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "SaveFolder.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Preferences.h"

using namespace engine;
using namespace save_testing;

namespace {

const std::string LevelInPlay = R"({"CurrentLevelIndex":4,"CurrentLevelNo":5,"LevelIndicesToRepeat":[1,0]})";

// One run of the game: a world on the test's data folder with a DataManager in it.
class DataManagerTest : public ::testing::Test {
protected:
    DataManager& StartRun(const std::filesystem::path& dataFolder) {
        world.reset();
        world = std::make_unique<World>(WorldOptions{.seed = 1, .dataFolder = dataFolder, .wallClock = &folder.clock});
        return world->CreateGameObject("Data").AddComponent<DataManager>();
    }
    DataManager& StartRun() { return StartRun(folder.temp.Path()); }
    bool HasFirstSessionKey() { return world->Prefs().HasKey("FirstSession"); }

    SaveFolder folder;
    std::unique_ptr<World> world;
};

}  // namespace

TEST_F(DataManagerTest, TheFirstRunWritesBothDefaultFilesAndRecordsThatItRan) {
    StartRun().Init();
    EXPECT_EQ(folder.Read("level.dat"), LevelDefaults);
    EXPECT_EQ(folder.Read("progression.dat"), ProgressionDefaults);
    EXPECT_EQ(world->Prefs().GetInt("FirstSession", 1), 0);
}

TEST_F(DataManagerTest, ALaterRunKeepsTheStoredValues) {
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
    StartRun().ClearAllData();
    EXPECT_EQ(folder.Read("level.dat"), LevelDefaults);
    EXPECT_EQ(folder.Read("progression.dat"), ProgressionDefaults);
}

TEST_F(DataManagerTest, ADamagedSaveNeverStopsStartUp) {
    StartRun().Init();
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
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(FileIO::ReadText((dataFolder / "level.dat").string()), LevelDefaults);
}

TEST_F(DataManagerTest, AFolderThatCannotBeMadeRaisesAnIoErrorNamingItAndTheFirstRunIsTriedAgain) {
    folder.Write("blocker", "a regular file where the data folder's parent should be");
    const auto dataFolder = folder.temp.Path() / "blocker" / "windcharge";
    try {
        StartRun(dataFolder).Init();
        FAIL() << "expected an IoError";
    } catch (const IoError& e) {
        EXPECT_EQ(e.Path(), dataFolder.string());
        EXPECT_EQ(e.Reason(), "Not a directory");
    }
    EXPECT_FALSE(HasFirstSessionKey());
}

TEST_F(DataManagerTest, AFolderWithoutWritePermissionRaisesAnIoErrorNamingTheFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
    const auto dataFolder = folder.temp.Path() / "readonly";
    std::filesystem::create_directory(dataFolder);
    std::filesystem::permissions(dataFolder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    try {
        StartRun(dataFolder).ProgressionSaveManager().SaveCurrency(3);
        FAIL() << "expected an IoError";
    } catch (const IoError& e) {
        EXPECT_EQ(e.Path(), (dataFolder / "progression.dat").string());
        EXPECT_EQ(e.Reason(), "Permission denied");
    }
    std::filesystem::permissions(dataFolder, std::filesystem::perms::owner_all);
}

TEST_F(DataManagerTest, AResetThatFailsHalfwayIsTriedAgainOnTheNextRun) {
    folder.Write("level.dat", LevelInPlay);
    folder.Write("progression.dat", ProgressionInPlay);
    auto& data = StartRun();
    FileIO::SetFaultHook([](WriteStep step, const std::string& path) {
        if (step == WriteStep::Rename && path.ends_with("progression.dat")) throw IoError(path, "No space left on device");
    });
    EXPECT_THROW(data.Init(), IoError);
    FileIO::SetFaultHook({});
    EXPECT_EQ(folder.Read("progression.dat"), ProgressionInPlay);
    EXPECT_FALSE(HasFirstSessionKey());

    StartRun().Init();
    EXPECT_EQ(folder.Read("progression.dat"), ProgressionDefaults);
    EXPECT_EQ(world->Prefs().GetInt("FirstSession", 1), 0);
}

TEST_F(DataManagerTest, AWorldWithoutADataFolderHasNowhereToSave) {
    world = std::make_unique<World>();
    auto& data = world->CreateGameObject("Data").AddComponent<DataManager>();
    EXPECT_THROW(data.Init(), std::logic_error);
}
