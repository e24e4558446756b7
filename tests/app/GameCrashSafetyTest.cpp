// Killing the real game at any moment loses nothing it saved. The headless game plays on one
// data folder (buying, merging, upgrading, taking the next level, moving the wall clock,
// pausing and resuming, which saves) and is killed with SIGKILL, then started again on the
// same folder, 200 times, mostly while it plays, sometimes while it starts up. The script
// dumps the game state right before every pause, so every progression the game saves is one
// it dumped (or the defaults a level change writes).
//
// Nothing here depends on how fast the machine is: a kill while the game plays comes once the
// game has written a dump chosen at random (its own progress), so a loaded machine kills at
// the same places, only later; what each run must have printed is decided from the files and
// dumps it left, never from when the kill came. After every kill:
//   - the folder holds only the save files, the preferences, the lock file and at most their
//     temporary siblings, never a set-aside copy: nothing was found damaged; the folder is
//     0700, files 0600;
//   - both save files read, level.dat's level never goes back, and progression.dat holds a
//     state dumped on that very level;
//   - the next run starts from them: its first dump, taken before any game time passes, shows
//     the saved state;
//   - no run printed a warning or an error but the one recovery a start is designed to make:
//     a level change the kill cut short (level.dat on the new level, progression.dat not
//     cleared yet, the change still marked in the preferences) is finished by clearing
//     progression.dat for the new level. A run that finds such a cut change must say so if
//     it got as far as its first dump, may say so if it was killed before, and the state it
//     leaves is then the new level from its start.
// WINDCHARGE_KILLS and WINDCHARGE_KILL_SEED override the count and the seed (scripts/kill-loop).
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "engine/io/FileIO.h"
#include "game/persistence/LevelSaveData.h"
#include "game/persistence/ProgressionSaveData.h"
#include "game/persistence/SaveJson.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

using namespace game;

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// A progression as both the dump and the save can tell it, for comparison.
json FromDump(const json& dump) {
    json stations = json::array();
    for (const json& s : dump["stations"])
        stations.push_back({s["id"], s["state"] != "Locked", static_cast<float>(s["amount"].get<double>())});
    json windmills = json::array();
    for (const json& w : dump["windmills"]) windmills.push_back({w["point"], w["level"]});
    return {{"currency", dump["currency"]},
            {"incomeLevel", dump["incomeLevel"]},
            {"incomePrice", dump["incomePrice"]},
            {"windmillPrice", dump["windmillPrice"]},
            {"stations", stations},
            {"windmills", windmills}};
}

json FromSave(const ProgressionSaveData& save) {
    json stations = json::array();
    for (const ChargerSaveData& c : save.Chargers) stations.push_back({c.Id, c.IsUnlocked, c.ChargedAmount});
    json windmills = json::array();
    for (const WindmillSaveData& w : save.Windmills) windmills.push_back({w.Id, w.Level});
    return {{"currency", save.Currency},      {"incomeLevel", save.IncomeLevel},
            {"incomePrice", save.IncomeCost}, {"windmillPrice", save.WindmillCost},
            {"stations", stations},           {"windmills", windmills}};
}

json ReadJson(const fs::path& path) { return json::parse(engine::FileIO::ReadText(path.string())); }

// Plays for about 10 minutes of game time, far longer than any run lives before its kill.
// Game time stands still until the first dump, so it shows exactly what was loaded.
std::string PlayScript(const fs::path& dumps, int run) {
    auto dump = [&](const std::string& name) {
        return "dump " + (dumps / (std::to_string(run) + "-" + name + ".json")).string() + "\n";
    };
    std::string script = "timescale 0\nwait 0.05\n" + dump("start") + "timescale 1\n";
    for (int i = 0; i < 400; ++i) {
        script += "tap Windmill\nwait 0.5\n";
        // A merge when both points hold windmills of one level, else a swap or a move.
        static const char* const drags[][2] = {{"Point1", "Point0"}, {"Point3", "Point2"}, {"Point2", "Point0"}};
        const auto& [from, onto] = drags[i % 3];
        script += fmt::format("down @{}\nhold 0.6\nmove @{}\nwait 0.2\nup\n", from, onto);
        script += "tap Income\ntap Stage\nwait 0.05\ntap Button\n";  // the next level, when it is offered
        script += "clock +" + std::to_string(1 + i % 13) + "\nwait 0.3\n";
        script += dump(std::to_string(i)) + "pause\nresume\n";
    }
    return script;
}

struct Folders {
    testing_support::TempFolder temp;
    fs::path data = temp.Path() / "data";  // made by the game
    fs::path dumps = temp.Path() / "dumps";
    fs::path logs = temp.Path() / "logs";
    Folders() {
        fs::create_directory(dumps);
        fs::create_directory(logs);
    }
};

std::string Printed(const Folders& folders, int run) {
    const std::string out = engine::FileIO::ReadText((folders.logs / (std::to_string(run) + ".out")).string());
    const std::string err = engine::FileIO::ReadText((folders.logs / (std::to_string(run) + ".err")).string());
    return out + err;
}

// Every line the run printed that is a warning or an error.
std::string Complaints(const Folders& folders, int run) {
    std::string complaints;
    std::istringstream lines(Printed(folders, run));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("warning:", 0) == 0 || line.rfind("error:", 0) == 0 || line.rfind("windcharge:", 0) == 0)
            complaints += line + "\n";
    return complaints;
}

// Waits until the run has written `dump` (its own progress) or has ended. The bound only
// catches a game that hangs; a slow machine reaches the dump later, at the same place.
void WaitForDump(testing_support::ChildProcess& game, const fs::path& dump) {
    const auto spawned = std::chrono::steady_clock::now();
    while (!fs::exists(dump) && game.Running() && std::chrono::steady_clock::now() - spawned < std::chrono::minutes(5))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

testing_support::ChildProcess Start(const Folders& folders, int run, const std::string& script) {
    const fs::path scriptFile = folders.logs / (std::to_string(run) + ".script");
    std::ofstream(scriptFile) << script;
    return testing_support::ChildProcess(WC_EXECUTABLE,
                                         {"run", "--headless", "--data-dir", folders.data.string(), "--script",
                                          scriptFile.string(), "--seed", std::to_string(run)},
                                         (folders.logs / (std::to_string(run) + ".out")).string(),
                                         (folders.logs / (std::to_string(run) + ".err")).string());
}

// What the data folder may hold after a kill: the saves, the preferences, the lock file and a
// temporary sibling of each save that a kill left behind; every one private to the user.
void ExpectOnlySaveFiles(const fs::path& data, int kill) {
    static const std::set<std::string> allowed = {"level.dat",       "progression.dat", "prefs.json",
                                                  "windcharge.lock", "level.dat.tmp",   "progression.dat.tmp",
                                                  "prefs.json.tmp"};
    struct stat st {};
    ASSERT_EQ(::stat(data.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "after kill " << kill;
    for (const auto& entry : fs::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(allowed.contains(name)) << "after kill " << kill << ": " << name;
        ASSERT_EQ(::lstat(entry.path().c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << name;
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "after kill " << kill << ": " << name;
    }
}

}  // namespace

TEST(GameCrashSafety, SavesSurviveSigkillOfTheRunningGameAndTheNextRunStartsFromThem) {
    const int kills = EnvInt("WINDCHARGE_KILLS", 200);
    std::mt19937 random(static_cast<unsigned>(EnvInt("WINDCHARGE_KILL_SEED", 15)));
    // A kill in play comes after the run's dump number 0 to 11, and a moment more.
    std::uniform_int_distribution<int> killAfterDump(-1, 11);
    std::uniform_int_distribution<int> momentMicros(0, 3000);
    std::chrono::duration<double> startUp{0.02};  // a start-up's length, for kills inside it only
    int startUpKills = 0;
    Folders folders;

    std::map<int, std::set<std::string>> dumped;  // level number -> progressions dumped on it
    const json defaults = FromSave(ProgressionSaveData{});
    int lastLevelNo = 1;
    int highestDumpedLevel = 1;
    std::optional<std::pair<LevelSaveData, ProgressionSaveData>> saved;  // what the last kill left
    int survived = 0;
    int cutLevelChanges = 0;
    int highestWindmill = 0;
    // The recovery the next run's start must make (a level change the kill cut short), if any.
    std::string cutChangeWarning;
    int recoveriesSeen = 0;

    // The start of run `run` shows what the kill before it left.
    auto checkStart = [&](int run) {
        const fs::path start = folders.dumps / (std::to_string(run) + "-start.json");
        if (!fs::exists(start) || !saved) return;
        const json dump = ReadJson(start);
        EXPECT_EQ(dump["level"], saved->first.CurrentLevelNo) << "run " << run;
        const json progression = FromSave(saved->second);
        if (progression == defaults) {
            EXPECT_EQ(dump["windmills"], json::array()) << "run " << run;
            EXPECT_EQ(dump["incomeLevel"], 0) << "run " << run;
            for (const json& s : dump["stations"]) EXPECT_EQ(s["amount"], 0.0) << "run " << run;
        } else {
            EXPECT_EQ(FromDump(dump), progression) << "run " << run;
        }
    };
    auto learnDumps = [&](int run) {
        for (int i = 0;; ++i) {
            const fs::path file = folders.dumps / (std::to_string(run) + "-" + std::to_string(i) + ".json");
            if (!fs::exists(file)) break;
            const json dump = ReadJson(file);
            dumped[dump["level"].get<int>()].insert(FromDump(dump).dump());
            for (const json& w : dump["windmills"]) highestWindmill = std::max(highestWindmill, w["level"].get<int>());
            highestDumpedLevel = std::max(highestDumpedLevel, dump["level"].get<int>());
        }
    };

    for (int run = 0; run < kills; ++run) {
        // Most kills come while the game plays, after a dump of its own; one in eight while it
        // starts up (wherever that falls, it is checked the same way).
        const auto spawned = std::chrono::steady_clock::now();
        testing_support::ChildProcess game = Start(folders, run, PlayScript(folders.dumps, run));
        const fs::path started = folders.dumps / (std::to_string(run) + "-start.json");
        if (random() % 8 == 0) {
            ++startUpKills;
            std::this_thread::sleep_for(startUp * (static_cast<double>(random() % 1000) / 1000));
        } else {
            WaitForDump(game, started);
            startUp = std::max(startUp, std::chrono::duration<double>(std::chrono::steady_clock::now() - spawned));
            const int after = killAfterDump(random);
            if (after >= 0)
                WaitForDump(game, folders.dumps / (std::to_string(run) + "-" + std::to_string(after) + ".json"));
            std::this_thread::sleep_for(std::chrono::microseconds(momentMicros(random)));
        }
        ASSERT_TRUE(game.Running()) << "run " << run << " ended by itself, status " << game.Status() << "\n"
                                    << Printed(folders, run);
        game.Kill();
        ASSERT_TRUE(game.KilledBySigkill());
        // The designed recovery, said once by the start that makes it: always when the run got
        // to its first dump, perhaps when it was killed before.
        const std::string complaints = Complaints(folders, run);
        const bool reachedStart = fs::exists(started);
        if (cutChangeWarning.empty() || complaints.empty())
            EXPECT_EQ(complaints, reachedStart ? cutChangeWarning : std::string()) << "run " << run;
        else
            EXPECT_EQ(complaints, cutChangeWarning) << "run " << run;
        const bool recovered = !cutChangeWarning.empty() && complaints == cutChangeWarning;
        recoveriesSeen += recovered ? 1 : 0;
        if (recovered || reachedStart) cutChangeWarning.clear();
        checkStart(run);
        learnDumps(run);

        // Killed before the first run had made both files.
        if (!fs::exists(folders.data / "level.dat") || !fs::exists(folders.data / "progression.dat")) {
            ASSERT_FALSE(saved) << "a save file vanished at kill " << run;
            continue;
        }
        ExpectOnlySaveFiles(folders.data, run);
        LevelSaveData level;
        ProgressionSaveData progression;
        ASSERT_NO_THROW(
            level = SaveJson::Read<LevelSaveData>(engine::FileIO::ReadText((folders.data / "level.dat").string())))
            << "after kill " << run;
        ASSERT_NO_THROW(progression = SaveJson::Read<ProgressionSaveData>(
                            engine::FileIO::ReadText((folders.data / "progression.dat").string())))
            << "after kill " << run;

        EXPECT_GE(level.CurrentLevelNo, lastLevelNo) << "after kill " << run;
        // A level is taken before its first dump, never two.
        EXPECT_LE(level.CurrentLevelNo, highestDumpedLevel + 1) << "after kill " << run;
        json state = FromSave(progression);
        const json prefs =
            fs::exists(folders.data / "prefs.json") ? ReadJson(folders.data / "prefs.json") : json::object();
        if (prefs.value("LevelChangeTo", 0) == level.CurrentLevelNo && state != defaults) {
            // Cut between the two writes of a level change (by this kill, or left by a start
            // killed before it finished the change): the next start clears progression.dat.
            if (cutChangeWarning.empty()) ++cutLevelChanges;
            cutChangeWarning = "warning: " + (folders.data / "progression.dat").string() + ": the change to level " +
                               std::to_string(level.CurrentLevelNo) + " was cut short; cleared it for that level\n";
            EXPECT_TRUE(dumped[level.CurrentLevelNo - 1].contains(state.dump())) << "after kill " << run;
            progression = ProgressionSaveData{};
            state = defaults;
        } else {
            cutChangeWarning.clear();
        }
        if (state != defaults) {
            EXPECT_TRUE(dumped[level.CurrentLevelNo].contains(state.dump()))
                << "after kill " << run << ": level " << level.CurrentLevelNo
                << " with a progression never dumped on it: " << state.dump();
        }
        lastLevelNo = level.CurrentLevelNo;
        saved = {level, progression};
        ++survived;
        if (HasFailure()) break;
    }

    // One last run checks the start from what the last kill left, and ends normally.
    testing_support::ChildProcess last = Start(
        folders, kills,
        "timescale 0\nwait 0.05\ndump " + (folders.dumps / (std::to_string(kills) + "-start.json")).string() + "\n");
    EXPECT_EQ(last.Wait(), 0) << Printed(folders, kills);
    checkStart(kills);
    EXPECT_EQ(Complaints(folders, kills), cutChangeWarning);

    std::size_t states = 0;
    for (const auto& [_, dumpedOnLevel] : dumped) states += dumpedOnLevel.size();
    std::printf(
        "kills: %d, %d of them while the game started up; %d after the first save, each checked in full; "
        "levels reached: %d, level changes cut short: %d (finished by a start: %d), highest windmill: %d, "
        "progressions dumped: %zu\n",
        kills, startUpKills, survived, lastLevelNo, cutLevelChanges, recoveriesSeen, highestWindmill, states);
    EXPECT_GT(lastLevelNo, 1) << "the runs never took a level";
    EXPECT_GT(highestWindmill, 1) << "the runs never merged";
    EXPECT_GT(survived, kills * 3 / 4) << "most kills must come after the first save";
}

// The same kill-loop on a disk that stops taking saves: each run saves at a pause, then its
// data folder fails one way or another (full, a short write, read-only, fsync or rename
// failing; the file layer plays it, as root cannot be kept out of a folder) and the game
// plays on, pausing (saving) and taking levels in memory. It is then killed, or quits by
// itself. The game never exits abnormally, quitting exits 0 naming why it could not save,
// every file written before the disk failed is intact, and the next run starts from it.
TEST(GameCrashSafety, SavesWrittenBeforeTheDiskFailedSurviveKillsAndQuitsAndTheNextRunStartsFromThem) {
    const int runs = EnvInt("WINDCHARGE_FAULT_RUNS", 30);
    static const char* const faults[] = {"full", "short-write", "read-only", "sync", "rename"};
    std::mt19937 random(static_cast<unsigned>(EnvInt("WINDCHARGE_KILL_SEED", 15)));
    Folders folders;
    std::optional<json> saved;  // the state the last run saved before its disk failed
    int quits = 0;
    for (int run = 0; run < runs; ++run) {
        const auto dump = [&](const std::string& name) {
            return folders.dumps / (std::to_string(run) + "-" + name + ".json");
        };
        const bool quitsItself = random() % 3 == 0;
        std::string script = "timescale 0\nwait 0.05\ndump " + dump("start").string() + "\ntimescale 1\n";
        for (int i = 0; i < 3; ++i)
            script += "tap Windmill\nwait 0.5\ndown @Point1\nhold 0.6\nmove @Point0\nwait 0.2\nup\nwait 0.3\n";
        script += "timescale 0\ndump " + dump("saved").string() + "\npause\nresume\nconsole disk " + faults[run % 5] +
                  "\ntimescale 1\n";
        for (int i = 0; i < (quitsItself ? 5 : 200); ++i)
            script += fmt::format(
                "tap Windmill\ntap Income\ntap Stage\nwait 0.05\ntap Button\nclock +5\nwait 0.3\ndump "
                "{}\npause\nresume\n",
                dump(std::to_string(i)).string());
        if (quitsItself) script += "quit\n";
        testing_support::ChildProcess game = Start(folders, run, script);

        WaitForDump(game, dump("start"));
        if (saved && fs::exists(dump("start"))) {
            const json start = ReadJson(dump("start"));
            EXPECT_EQ(FromDump(start), saved->at("progression")) << "run " << run << " starts from what was saved";
            EXPECT_EQ(start["level"], saved->at("level")) << "run " << run;
        }
        if (quitsItself) {
            game.Wait();
            ++quits;
            EXPECT_EQ(game.ExitCode(), 0) << "run " << run << "\n" << Printed(folders, run);
            EXPECT_NE(Printed(folders, run).find("windcharge: progress could not be saved: "), std::string::npos)
                << "run " << run << "\n"
                << Printed(folders, run);
        } else {
            WaitForDump(game, dump(std::to_string(std::uniform_int_distribution<int>(0, 10)(random))));
            ASSERT_TRUE(game.Running()) << "run " << run << " ended by itself, status " << game.Status() << "\n"
                                        << Printed(folders, run);
            game.Kill();
            if (fs::exists(dump("1"))) {
                EXPECT_NE(Printed(folders, run).find("Progress could not be saved: "), std::string::npos)
                    << "run " << run << ": the disk never failed\n"
                    << Printed(folders, run);
            }
        }
        ASSERT_TRUE(fs::exists(dump("saved"))) << "run " << run << "\n" << Printed(folders, run);
        ExpectOnlySaveFiles(folders.data, run);
        const json before = ReadJson(dump("saved"));
        const auto progression =
            SaveJson::Read<ProgressionSaveData>(engine::FileIO::ReadText((folders.data / "progression.dat").string()));
        const auto level =
            SaveJson::Read<LevelSaveData>(engine::FileIO::ReadText((folders.data / "level.dat").string()));
        EXPECT_EQ(FromSave(progression), FromDump(before)) << "run " << run << " (" << faults[run % 5] << ")";
        EXPECT_EQ(level.CurrentLevelNo, before["level"]) << "run " << run;
        saved = json{{"progression", FromSave(progression)}, {"level", level.CurrentLevelNo}};
        if (HasFailure()) break;
    }
    std::printf("runs on a failing disk: %d, %d of them quit by themselves\n", runs, quits);
}
