/*
 * Checks when the level save manager touches its file: on first use, on a setter called with true,
 * and on SaveData, Init and ClearData. The fixture supplies only the folder, so the first getter
 * or setter does the loading, and a test must write its starting file before that call.
 */
#include "game/persistence/LevelSaveManager.h"

#include <gtest/gtest.h>

#include "support/game/SaveFolder.h"

using namespace game;
using namespace save_testing;

namespace {

class LevelSaveManagerTest : public ::testing::Test {
protected:
    // The folder is declared before the manager, so it exists when its location is handed over and
    // is destroyed after the manager.
    LevelSaveManagerTest() { manager.SetLocation(folder.Location()); }

    SaveFolder folder;
    LevelSaveManager manager;
};

}  // namespace

TEST_F(LevelSaveManagerTest, TheFirstReadOpensTheFileWithoutAnInit) {
    EXPECT_FALSE(engine::FileIO::Exists(folder.Path("level.dat")));
    EXPECT_EQ(manager.CurrentLevelNo(), 1);
    EXPECT_EQ(folder.Read("level.dat"), LevelDefaults);
}

TEST_F(LevelSaveManagerTest, SettingWithoutSaveChangesMemoryButNotTheFile) {
    folder.Write("level.dat", R"({"CurrentLevelIndex":2,"CurrentLevelNo":3,"LevelIndicesToRepeat":[]})");
    // This first call loads the file and then changes only the record.
    manager.SetCurrentLevelNo(4, false);
    manager.SetCurrentLevelIndex(0, false);
    manager.SetLevelIndicesToRepeat({2, 1}, false);
    EXPECT_EQ(manager.CurrentLevelNo(), 4);
    EXPECT_EQ(manager.CurrentLevelIndex(), 0);
    EXPECT_EQ(manager.LevelIndicesToRepeat(), (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(folder.Read("level.dat"), R"({"CurrentLevelIndex":2,"CurrentLevelNo":3,"LevelIndicesToRepeat":[]})");

    manager.SaveData();
    EXPECT_EQ(folder.Read("level.dat"), R"({"CurrentLevelIndex":0,"CurrentLevelNo":4,"LevelIndicesToRepeat":[2,1]})");
}

TEST_F(LevelSaveManagerTest, SettingWithSaveWritesTheWholeFile) {
    manager.SetCurrentLevelNo(4, false);
    // The save flag covers the whole record, so the level number 4 set with false above reaches
    // the file together with index 3.
    manager.SetCurrentLevelIndex(3, true);
    EXPECT_EQ(folder.Read("level.dat"), R"({"CurrentLevelIndex":3,"CurrentLevelNo":4,"LevelIndicesToRepeat":[]})");
    manager.SetLevelIndicesToRepeat({5}, true);
    EXPECT_EQ(folder.Read("level.dat"), R"({"CurrentLevelIndex":3,"CurrentLevelNo":4,"LevelIndicesToRepeat":[5]})");
}

TEST_F(LevelSaveManagerTest, ASecondInitDropsUnsavedChangesAndRereadsTheFile) {
    manager.SetCurrentLevelNo(9, false);
    // The setter above opened a new file holding level number 1, and the 9 stayed in memory, so
    // rereading brings back 1.
    manager.Init("level.dat");
    EXPECT_EQ(manager.CurrentLevelNo(), 1);
}

TEST_F(LevelSaveManagerTest, ClearDataResetsMemoryAndFile) {
    // Saved with true so that the file holds 9 as well and ClearData has to overwrite it.
    manager.SetCurrentLevelNo(9, true);
    manager.ClearData();
    EXPECT_EQ(manager.Serializer().Data(), LevelSaveData{});
    EXPECT_EQ(folder.Read("level.dat"), LevelDefaults);
}

// Uses no fixture, because the fixture would set the location whose absence is tested here.
TEST(LevelSaveManager, WithoutADataFolderOpeningFailsNamingTheFile) {
    LevelSaveManager manager;
    try {
        manager.CurrentLevelNo();
        FAIL() << "expected a logic_error";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()), "level.dat: no data folder to open it in");
    }
}
