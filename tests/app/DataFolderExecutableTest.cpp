// The data folder as the real game treats it: made private to the user, its files private
// too, nothing outside it opened through a link placed in it, one game on it at a time, and
// saves that fail told without ending the game.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/io/FileIO.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Reads the permission bits with lstat, so a symbolic link reports on itself and not on the file
// it leads to. A path that cannot be read gives 0, which matches neither 0700 nor 0600, so a
// missing file fails the expectation that asked for it.
unsigned Mode(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// Runs one whole game on the data folder and returns once it has ended, with its exit status and
// what it printed. The script lies beside the data folder, not in it, so it does not count among
// the game's own files. A second call in the same temp folder overwrites it.
testing_support::Outcome Play(const testing_support::TempFolder& temp, const fs::path& data,
                              const std::string& script) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before the game is started to read it.
    std::ofstream(temp.Path() / "script") << script;
    return testing_support::RunWindcharge(
        {"run", "--headless", "--data-dir", data.string(), "--script", temp.File("script")});
}

}  // namespace

TEST(DataFolderExecutable, AMissingDataFolderIsMadePrivateAndEveryFileTheGameWritesIsToo) {
    testing_support::TempFolder temp;
    // None of the three levels exists yet, so the game has to make the parents as well as the
    // folder itself.
    const fs::path data = temp.Path() / "a" / "b" / "data";
    const testing_support::Outcome run =
        Play(temp, data, "wait 0.1\ntap Windmill\nwait 3\npause\nresume\nwait 1\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    for (const fs::path& folder : {temp.Path() / "a", temp.Path() / "a" / "b", data})
        EXPECT_EQ(Mode(folder), 0700u) << folder;
    // The count keeps the loop from passing on an empty folder, and notices a file that is left
    // behind or no longer written.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(data)) {
        EXPECT_EQ(Mode(entry.path()), 0600u) << entry.path();
        ++files;
    }
    EXPECT_EQ(files, 4) << "level.dat, progression.dat, prefs.json, windcharge.lock";
}

// Mended: a save or preferences file that was a symbolic link was read through it.
TEST(DataFolderExecutable, SaveFilesThatAreLinksToFilesElsewhereAreNotReadThroughAndWhatTheyLedToIsUntouched) {
    testing_support::TempFolder temp, elsewhere;
    const fs::path data = temp.Path() / "data";
    // The two-argument form copies the attributes of the temp folder; the next line then sets 0700
    // outright, so the links are the one unusual thing the game meets here.
    fs::create_directory(data, temp.Path());
    fs::permissions(data, fs::perms::owner_all);
    // Level 4 and 99999 currency differ from the level 1 and 40 currency expected of a fresh game
    // below, so a save read through its link would show in the dump.
    const std::string level = R"({"CurrentLevelIndex":3,"CurrentLevelNo":4,"LevelIndicesToRepeat":[]})";
    const std::string progression =
        R"({"Windmills":[],"Chargers":[],"Currency":99999,"IncomeLevel":0,"IncomeCost":-1,"WindmillCost":-1})";
    const std::string prefs = R"({"FirstSession":0})";
    for (const auto& [name, text] :
         {std::pair{"level.dat", level}, {"progression.dat", progression}, {"prefs.json", prefs}}) {
        engine::FileIO::WriteTextAtomic(elsewhere.File(name), text);
        fs::create_symlink(elsewhere.File(name), data / name);
    }

    // A dump without a path goes to standard output, where the checks look for it. The dump comes
    // before the pause, so it shows what was loaded, and the pause then makes the game save over
    // the links.
    const testing_support::Outcome run = Play(temp, data, "timescale 0\nwait 0.05\ndump\npause\nquit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The comma in the searched text ends the number: level 1 matches, while 10 or 14 would not.
    // The currency below is matched the same way, so 400 does not pass for 40.
    EXPECT_NE(run.out.find("\"level\": 1,"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"currency\": 40,"), std::string::npos) << run.out;
    for (const char* name : {"level.dat", "progression.dat", "prefs.json"}) {
        EXPECT_NE(run.err.find((data / name).string()), std::string::npos) << name << " warned of: " << run.err;
        // Saving has to replace the link itself with a plain private file; writing through it
        // would leave the link in place and change the file elsewhere.
        EXPECT_FALSE(fs::is_symlink(data / name)) << name;
        EXPECT_EQ(Mode(data / name), 0600u) << name;
    }
    EXPECT_EQ(engine::FileIO::ReadText(elsewhere.File("level.dat")), level);
    EXPECT_EQ(engine::FileIO::ReadText(elsewhere.File("progression.dat")), progression);
    EXPECT_EQ(engine::FileIO::ReadText(elsewhere.File("prefs.json")), prefs);
}

namespace {

nlohmann::json ReadJson(const fs::path& path) { return nlohmann::json::parse(engine::FileIO::ReadText(path.string())); }

// Takes a snapshot of a folder as file name to full contents, so comparing two of them with ==
// finds a file added, removed or changed. It does not descend into subfolders.
std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = engine::FileIO::ReadText(entry.path().string());
    return files;
}

// Looks for the file about once a millisecond, up to 60000 times or roughly a minute, and gives up
// early when the game has ended. The assertion returns from this helper alone, so the calling test
// goes on after a failure.
void WaitFor(const fs::path& file, testing_support::ChildProcess& game) {
    for (int i = 0; i < 60000 && !fs::exists(file) && game.Running(); ++i) ::usleep(1000);
    ASSERT_TRUE(fs::exists(file)) << "the game never wrote " << file;
}

// A game that buys a windmill, sets its currency, dumps, stands still and waits to be stopped.
std::string HoldingScript(const fs::path& dump, int currency) {
    // Time is stopped before the dump, so the dumped state holds still until a signal comes, and
    // the last wait keeps the process alive for it. The console command adds its amount to what
    // the game has, which is why the tests compare with "at least".
    return "wait 0.1\ntap Windmill\nwait 1\nconsole currency " + std::to_string(currency) + "\ntimescale 0\ndump " +
           dump.string() + "\nwait 100000\n";
}

}  // namespace

// Mended: two games on one folder each wrote their half of the saves.
TEST(DataFolderExecutable, ASecondGameOnAFolderInUseRefusesInOneLineAndTouchesNothing) {
    testing_support::TempFolder temp;
    const fs::path data = temp.Path() / "data";
    // This script has its own name because Play writes one called "script" into the same temp
    // folder while the first game is running.
    std::ofstream(temp.Path() / "first") << HoldingScript(temp.Path() / "first.json", 700);
    testing_support::ChildProcess first(
        WC_EXECUTABLE, {"run", "--headless", "--data-dir", data.string(), "--script", temp.File("first")},
        temp.File("first.out"), temp.File("first.err"));
    // Once the dump exists the first game is well past its start, so the second one meets a folder
    // in use and not a race between two starts.
    WaitFor(temp.Path() / "first.json", first);
    const auto before = Files(data);

    const testing_support::Outcome second = Play(temp, data, "console currency 5\npause\nquit\n");
    EXPECT_EQ(second.status, 1);
    // The whole error output is compared, so a second line of any kind would fail this.
    EXPECT_EQ(second.err, "windcharge run: another Windcharge is using " + data.string() + "\n");
    EXPECT_EQ(Files(data), before) << "the refused game wrote nothing";

    first.Signal(SIGTERM);
    first.Wait();
    EXPECT_EQ(first.ExitCode(), 0) << engine::FileIO::ReadText(temp.File("first.err"));
    const auto dump = ReadJson(temp.Path() / "first.json");
    const auto saved = ReadJson(data / "progression.dat");
    EXPECT_GE(saved["Currency"].get<int>(), dump["currency"].get<int>()) << "the first game's saves are its own";
    EXPECT_EQ(saved["Windmills"].size(), dump["windmills"].size());
}

// Mended: a headless run killed with SIGTERM exited at once, without saving.
TEST(DataFolderExecutable, SigtermAndSigintQuitAHeadlessRunThroughTheGameWhichSaves) {
    // Each signal gets its own temp folder, so the save found after SIGINT cannot be one left by
    // the SIGTERM round.
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        testing_support::TempFolder temp;
        const fs::path data = temp.Path() / "data";
        std::ofstream(temp.Path() / "script") << HoldingScript(temp.Path() / "dump.json", 4321);
        testing_support::ChildProcess game(
            WC_EXECUTABLE, {"run", "--headless", "--data-dir", data.string(), "--script", temp.File("script")},
            temp.File("out"), temp.File("err"));
        // A signal sent before the game plays its script could arrive while it is still starting,
        // and would test something else.
        WaitFor(temp.Path() / "dump.json", game);
        game.Signal(signal);
        game.Wait();
        EXPECT_EQ(game.ExitCode(), 0) << engine::FileIO::ReadText(temp.File("err"));
        EXPECT_GE(ReadJson(data / "progression.dat")["Currency"].get<int>(), 4321) << "saved after the signal";
    }
}

// Mended: a save that could not be written ended the game with an uncaught IoError (exit 134).
TEST(DataFolderExecutable, AGameWhoseDiskStopsTakingSavesPlaysOnAndQuitsCleanlyNamingWhy) {
    testing_support::TempFolder temp;
    const fs::path data = temp.Path() / "data";
    // The first pause saves while time stands still, so saved.json describes just what is on disk.
    // The 900 currency is added after the disk is made to fail, and the later pauses then try to
    // save and cannot.
    const testing_support::Outcome run =
        Play(temp, data,
             "wait 0.1\ntap Windmill\nwait 1\nconsole currency 100\ntimescale 0\npause\nresume\n"
             "dump " +
                 temp.File("saved.json") +
                 "\nconsole disk full\ntimescale 1\nconsole currency 900\n"
                 "pause\nresume\ntap Windmill\nwait 2\nconsole disk read-only\npause\nresume\nwait 1\nquit\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("windcharge: progress could not be saved: permission denied\n"), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("Progress could not be saved: "), std::string::npos) << run.err;
    // Both sides must agree exactly: 900 more here would mean that a save got through, and a parse
    // error that a failed one damaged the old file.
    EXPECT_EQ(ReadJson(data / "progression.dat")["Currency"], ReadJson(temp.Path() / "saved.json")["currency"])
        << "what was saved before the disk failed is intact";
}

// Mended: --record to a path that cannot be written lost the whole session, found at its end.
TEST(DataFolderExecutable, ARecordingThatCannotBeWrittenIsRefusedAtTheStart) {
    testing_support::TempFolder temp;
    // Two ways for a path to be unwritable: its folder does not exist, or it is itself a folder.
    for (const std::string& path : {temp.File("missing/recording.txt"), temp.Path().string()}) {
        SCOPED_TRACE(path);
        // The huge frame count makes a late refusal plain, since the game would have to play
        // 100000000 frames before reaching its end.
        testing_support::ChildProcess game(WC_EXECUTABLE,
                                           {"run", "--headless", "--frames", "100000000", "--record", path},
                                           temp.File("out"), temp.File("err"));
        game.Wait();
        const std::string err = engine::FileIO::ReadText(temp.File("err"));
        EXPECT_EQ(game.ExitCode(), 1);
        // Searching backwards from position 0 can match at the very start alone, so this checks
        // that the error begins with the given text.
        EXPECT_EQ(err.rfind("windcharge run: --record " + path + ": ", 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}
