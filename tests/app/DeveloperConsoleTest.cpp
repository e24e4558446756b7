#include "app/DeveloperConsole.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/debug/ConsoleCommands.h"
#include "engine/io/Preferences.h"
#include "support/TempFolder.h"

namespace {

class DeveloperConsoleTest : public ::testing::Test {
protected:
    testing_support::TempFolder folder;
    engine::World world{{.dataFolder = folder.Path()}};
    app::DeveloperConsole console{world};
};

TEST_F(DeveloperConsoleTest, TimeScaleTakesANumberInRangeAndRefusesTheRest) {
    EXPECT_EQ(console.Execute("timescale 2.5"), "time scale 2.5");
    EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 2.5f);
    for (const char* bad : {"timescale fast", "timescale -1", "timescale 1000", "timescale nan"}) {
        EXPECT_NE(console.Execute(bad).find("timescale:"), std::string::npos) << bad;
        EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 2.5f) << bad << " leaves the scale alone";
    }
}

TEST_F(DeveloperConsoleTest, HapticTogglesTheStoredPreference) {
    EXPECT_EQ(console.Execute("haptic"), "haptics off");
    EXPECT_EQ(world.Prefs().GetInt("Haptic", 1), 0);
    engine::Preferences reread(folder.Path());
    EXPECT_EQ(reread.GetInt("Haptic", 1), 0) << "written to the data folder";
    EXPECT_EQ(console.Execute("haptic"), "haptics on");
    EXPECT_EQ(world.Prefs().GetInt("Haptic", 0), 1);
}

TEST_F(DeveloperConsoleTest, TypedLinesRunRegisteredCommandsAndKeepAShortHistory) {
    std::vector<std::string> got;
    world.Get<engine::ConsoleCommands>().Register("add", "add N: adds coins", [&](const std::vector<std::string>& args) {
        got = args;
        if (args.empty()) throw std::invalid_argument("how many?");
        return "added " + args[0];
    });
    console.Type("`add 50");  // the key that opened the console types nothing
    console.Submit();
    EXPECT_EQ(got, std::vector<std::string>{"50"});
    EXPECT_EQ(console.History().back(), "added 50");
    EXPECT_EQ(console.Execute("add"), "add: how many?");
    EXPECT_EQ(console.Execute("jump"), "unknown command 'jump' (try help)");
    EXPECT_NE(console.Execute("help").find("add"), std::string::npos);
    EXPECT_EQ(console.Execute("help add"), "add N: adds coins");
    EXPECT_EQ(console.Execute("help fly"), "help: no console command 'fly'");
    for (int i = 0; i < 20; ++i) {
        console.Type("help");
        console.Submit();
    }
    EXPECT_LE(console.History().size(), 8u);
}

TEST_F(DeveloperConsoleTest, TheWorldsCommandsOutliveTheConsole) {
    { app::DeveloperConsole second{world}; }
    EXPECT_EQ(world.Get<engine::ConsoleCommands>().Execute("frametime"), "frame time kept on screen");
}

TEST_F(DeveloperConsoleTest, BackspaceRemovesAWholeCharacter) {
    console.Type("caf\xC3\xA9");
    console.Backspace();
    EXPECT_EQ(console.Line(), "caf");
}

}  // namespace
