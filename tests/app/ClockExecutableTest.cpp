// The wall clock and the time zone on the real game, run by run on one data folder. Headless
// runs start their manual wall clock at 2026-01-01 00:00 UTC, and `clock +S` moves it as if the
// game had been closed that long, so a run that moves it and saves leaves a save "from the
// future" for the next run: the clock set back.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/FileIO.h"
#include "game/persistence/ProgressionSaveData.h"
#include "game/persistence/SaveJson.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

using namespace game;

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr double StartSeconds = 1767225600;  // 2026-01-01 00:00 UTC, where every headless run starts

class ClockRuns : public ::testing::Test {
protected:
    // Runs the game on `data` with the script; the exit code. Anything printed but the
    // haptic cues fails the test.
    int Run(const fs::path& data, const std::string& script, const std::vector<std::string>& env = {}) {
        const std::string name = std::to_string(_runs++);
        std::ofstream(temp.Path() / (name + ".script")) << script;
        testing_support::ChildProcess game(
            WC_EXECUTABLE,
            {"run", "--headless", "--data-dir", data.string(), "--script", (temp.Path() / (name + ".script")).string()},
            temp.File(name + ".out"), temp.File(name + ".err"), env);
        const int status = game.Wait();
        std::istringstream printed(engine::FileIO::ReadText(temp.File(name + ".out")) +
                                   engine::FileIO::ReadText(temp.File(name + ".err")));
        for (std::string line; std::getline(printed, line);)
            if (line.rfind("info: haptic:", 0) != 0) ADD_FAILURE() << "run " << name << " printed: " << line;
        return game.ExitCode() == -1 ? -status : game.ExitCode();
    }
    json Dump(const std::string& name) const { return json::parse(engine::FileIO::ReadText(temp.File(name))); }
    std::string DumpCommand(const std::string& name) const { return "dump " + temp.File(name) + "\n"; }
    // The state as loaded: game time stands still until the dump.
    std::string StartDump(const std::string& name) const {
        return "timescale 0\nwait 0.05\n" + DumpCommand(name) + "timescale 1\n";
    }
    ProgressionSaveData Progression(const fs::path& data) const {
        return SaveJson::Read<ProgressionSaveData>(engine::FileIO::ReadText((data / "progression.dat").string()));
    }
    // One windmill bought and producing for 20 s; quit saves.
    void FirstRun(const fs::path& data, const std::string& before = {}) {
        ASSERT_EQ(Run(data, "wait 0.1\ntap Windmill\n" + before + "wait 20\nquit\n"), 0);
    }

    static double Charged(const json& dump) {
        double sum = 0;
        for (const json& s : dump["stations"]) sum += s["amount"].get<double>();
        return sum;
    }
    static void ExpectSound(const json& dump, const std::string& what) {
        EXPECT_GE(dump["currency"].get<int>(), 0) << what;
        for (const json& s : dump["stations"]) {
            EXPECT_GE(s["amount"].get<double>(), 0) << what;
            EXPECT_LE(s["amount"].get<double>(), s["capacity"].get<double>()) << what;
        }
    }

    testing_support::TempFolder temp;
    fs::path data = temp.Path() / "data";

private:
    int _runs = 0;
};

}  // namespace

TEST_F(ClockRuns, ATimeZoneChangeBetweenRunsChangesNothing) {
    FirstRun(data);
    ASSERT_EQ(Progression(data).Windmills.size(), 1u);
    const fs::path east = temp.Path() / "east", west = temp.Path() / "west";
    fs::copy(data, east);
    fs::copy(data, west);
    // Half an hour away, then a few seconds of play; quit saves.
    auto script = [&](const std::string& dump) { return "clock +1800\n" + StartDump(dump) + "wait 5\nquit\n"; };
    ASSERT_EQ(Run(data, script("utc.json"), {"TZ=UTC0"}), 0);
    ASSERT_EQ(Run(east, script("east.json"), {"TZ=XXX-14"}), 0);
    ASSERT_EQ(Run(west, script("west.json"), {"TZ=America/Adak"}), 0);

    EXPECT_EQ(Dump("east.json"), Dump("utc.json"));
    EXPECT_EQ(Dump("west.json"), Dump("utc.json"));
    for (const char* file : {"level.dat", "progression.dat"}) {
        EXPECT_EQ(engine::FileIO::ReadText((east / file).string()), engine::FileIO::ReadText((data / file).string()))
            << file;
        EXPECT_EQ(engine::FileIO::ReadText((west / file).string()), engine::FileIO::ReadText((data / file).string()))
            << file;
    }
    // Half an hour at one step a second fills level 1's stations.
    const json utc = Dump("utc.json");
    double capacity = 0;
    for (const json& s : utc["stations"]) capacity += s["capacity"].get<double>();
    EXPECT_EQ(Charged(utc), capacity);
}

TEST_F(ClockRuns, TenYearsAwayFillTheStationsToTheirCapacitiesAndNoFurther) {
    FirstRun(data);
    ASSERT_EQ(Run(data, "clock +315360000\n" + StartDump("later.json") + "wait 1\nquit\n"), 0);
    const json later = Dump("later.json");
    ExpectSound(later, "ten years on");
    for (const json& s : later["stations"]) {
        EXPECT_EQ(s["amount"], s["capacity"]);
        EXPECT_EQ(s["state"], "Full");
    }
    EXPECT_EQ(later["windmills"].size(), 1u);
    for (const WindmillSaveData& w : Progression(data).Windmills)
        EXPECT_LE(w.LastGenerationTime, StartSeconds + 315360000 + 2);
}

TEST_F(ClockRuns, AClockSetBackProducesNothingThenTheGameGoesOnAndTheNextNormalRunIsSound) {
    // Saved a day ahead of where the next run's clock stands.
    FirstRun(data, "clock +86400\n");
    const ProgressionSaveData ahead = Progression(data);
    ASSERT_EQ(ahead.Windmills.size(), 1u);
    EXPECT_GE(ahead.Windmills[0].LastGenerationTime, StartSeconds + 86400);

    ASSERT_EQ(Run(data, StartDump("back.json") + "wait 30\n" + DumpCommand("back-played.json") + "quit\n"), 0);
    const json back = Dump("back.json"), played = Dump("back-played.json");
    ExpectSound(back, "at the start with the clock back");
    ExpectSound(played, "after play with the clock back");
    float savedCharge = 0;
    for (const ChargerSaveData& c : ahead.Chargers) savedCharge += c.ChargedAmount;
    EXPECT_EQ(Charged(back), savedCharge) << "nothing produced for the time 'away'";
    EXPECT_GT(Charged(played), Charged(back)) << "live play goes on";
    // What it saved is dated by the clock it ran on: no later than its last step.
    for (const WindmillSaveData& w : Progression(data).Windmills) EXPECT_LE(w.LastGenerationTime, StartSeconds + 31);

    // The clock put right again: the next run starts cleanly from that save.
    ASSERT_EQ(Run(data, "clock +86400\n" + StartDump("again.json") + "quit\n"), 0);
    const json again = Dump("again.json");
    ExpectSound(again, "the next normal run");
    EXPECT_GE(Charged(again), Charged(played));
    EXPECT_EQ(again["windmills"], played["windmills"]);
}
