// The data folder as the real game treats it: made private to the user, its files private
// too, and nothing outside it opened through a link placed in it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/io/FileIO.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

unsigned Mode(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

struct GameRun {
    int exitCode;
    std::string out, err;
};

GameRun Play(const testing_support::TempFolder& temp, const fs::path& data, const std::string& script) {
    std::ofstream(temp.Path() / "script") << script;
    testing_support::ChildProcess game(WC_EXECUTABLE,
                                       {"run", "--headless", "--data-dir", data.string(), "--script", temp.File("script")},
                                       temp.File("out"), temp.File("err"));
    game.Wait();
    return {game.ExitCode(), engine::FileIO::ReadText(temp.File("out")), engine::FileIO::ReadText(temp.File("err"))};
}

}  // namespace

TEST(DataFolderExecutable, AMissingDataFolderIsMadePrivateAndEveryFileTheGameWritesIsToo) {
    testing_support::TempFolder temp;
    const fs::path data = temp.Path() / "a" / "b" / "data";
    const GameRun run = Play(temp, data, "wait 0.1\ntap Windmill\nwait 3\npause\nresume\nwait 1\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const fs::path& folder : {temp.Path() / "a", temp.Path() / "a" / "b", data}) EXPECT_EQ(Mode(folder), 0700u) << folder;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(data)) {
        EXPECT_EQ(Mode(entry.path()), 0600u) << entry.path();
        ++files;
    }
    EXPECT_EQ(files, 3) << "level.dat, progression.dat, prefs.json";
}

// Mended: a save or preferences file that was a symbolic link was read through it.
TEST(DataFolderExecutable, SaveFilesThatAreLinksToFilesElsewhereAreNotReadThroughAndWhatTheyLedToIsUntouched) {
    testing_support::TempFolder temp, elsewhere;
    const fs::path data = temp.Path() / "data";
    fs::create_directory(data, temp.Path());
    fs::permissions(data, fs::perms::owner_all);
    const std::string level = R"({"CurrentLevelIndex":3,"CurrentLevelNo":4,"LevelIndicesToRepeat":[]})";
    const std::string progression = R"({"Windmills":[],"Chargers":[],"Currency":99999,"IncomeLevel":0,"IncomeCost":-1,"WindmillCost":-1})";
    const std::string prefs = R"({"FirstSession":0})";
    for (const auto& [name, text] : {std::pair{"level.dat", level}, {"progression.dat", progression}, {"prefs.json", prefs}}) {
        engine::FileIO::WriteTextAtomic(elsewhere.File(name), text);
        fs::create_symlink(elsewhere.File(name), data / name);
    }

    const GameRun run = Play(temp, data, "timescale 0\nwait 0.05\ndump\npause\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\"level\": 1,"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"currency\": 40,"), std::string::npos) << run.out;
    for (const char* name : {"level.dat", "progression.dat", "prefs.json"}) {
        EXPECT_NE(run.err.find((data / name).string()), std::string::npos) << name << " warned of: " << run.err;
        EXPECT_FALSE(fs::is_symlink(data / name)) << name;
        EXPECT_EQ(Mode(data / name), 0600u) << name;
    }
    EXPECT_EQ(engine::FileIO::ReadText(elsewhere.File("level.dat")), level);
    EXPECT_EQ(engine::FileIO::ReadText(elsewhere.File("progression.dat")), progression);
    EXPECT_EQ(engine::FileIO::ReadText(elsewhere.File("prefs.json")), prefs);
}
