/*
 * Runs the headless front end in-process with command-line arguments and checks the files it
 * leaves behind or the error it throws. The screenshot tests first try to open a GL context and
 * skip themselves when there is none; the others go without that check. Successful runs return 0
 * and are judged by a decoded PNG, the preferences file or a JSON state dump. Bad options must
 * throw std::invalid_argument with a message that points at the culprit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stb_image.h>

#include <set>

#include <nlohmann/json.hpp>

#include "app/FrontEndCommands.h"
#include "engine/io/FileIO.h"
#include "platform/PlatformError.h"
#include "support/HeadlessGl.h"
#include "support/TempFolder.h"

namespace {

TEST(RunHeadlessTest, WritesTheLastFrameOfThePlayWorldAsAPng) {
    {
        std::string whyNot;
        // whyNot receives the reason, so the skip message tells why the context could not be
        // opened.
        if (!testing_support::OpenHeadlessGl(platform::GraphicsApi::OpenGl33, whyNot)) GTEST_SKIP() << whyNot;
    }
    testing_support::TempFolder folder;
    auto path = folder.Path() / "shot.png";
    engine::LogCapture quiet;
    ASSERT_EQ(
        RunHeadless({"--headless", "--screenshot", path.string(), "--size", "160x90", "--frames", "3", "--dt", "0.05"}),
        0);
    int w = 0, h = 0, channels = 0;
    // The final 4 asks stb_image for four channels per pixel whatever the file holds, which is why
    // the loop below can step by i * 4.
    stbi_uc* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 90);
    std::set<std::uint32_t> colours;
    // Packs red, green and blue into one number and leaves alpha out: 1, 2, 3 becomes 0x010203.
    // The set then holds each colour once.
    for (int i = 0; i < w * h; ++i) colours.insert(pixels[i * 4] << 16 | pixels[i * 4 + 1] << 8 | pixels[i * 4 + 2]);
    stbi_image_free(pixels);
    // A blank or single-coloured frame would give one colour, so this shows that a scene was
    // really drawn.
    EXPECT_GT(colours.size(), 50u);
}

TEST(RunHeadlessTest, PlaysTheGameOnTheGivenDataFolderOrOnAFreshOneOfItsOwn) {
    {
        std::string whyNot;
        if (!testing_support::OpenHeadlessGl(platform::GraphicsApi::OpenGl33, whyNot)) GTEST_SKIP() << whyNot;
    }
    testing_support::TempFolder folder;
    const auto shot = (folder.Path() / "shot.png").string();
    const auto data = folder.Path() / "data";
    // Made beforehand, so the run is handed a data folder that exists but is empty, and a
    // prefs.json found there later must come from the run.
    std::filesystem::create_directories(data);
    engine::LogCapture quiet;
    ASSERT_EQ(RunHeadless({"--headless", "--screenshot", shot, "--size", "64x36", "--frames", "4", "--data-dir",
                           data.string()}),
              0);
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.json")) << "the game kept its first-session mark there";
    // Without --data-dir it still plays (the saves go to a folder of its own).
    ASSERT_EQ(RunHeadless({"--headless", "--screenshot", shot, "--size", "64x36", "--frames", "4"}), 0);
}

TEST(RunHeadlessTest, RefusesBadOptionsNamingThem) {
    struct Case {
        std::vector<std::string> args;
        // Text the error message must contain. Mostly this is the option's name, but for some
        // cases it is a phrase such as "is a folder".
        const char* names;
    };
    // Some values are fine alone and refused for what they lead to: 10000000 seconds at a dt of
    // 0.001 is ten billion frames, and 16384x16384 is over 268 million pixels. 1e400 is beyond the
    // range of a double. "0x10" and " 5" are refused although the C number parsers would take
    // them.
    for (const Case& c : std::vector<Case>{{{"--screenshot", "x.png"}, "--headless"},
                                           {{"--headless", "--frames", "2", "--seconds", "1"}, "--seconds"},
                                           {{"--headless", "--seed", "-1"}, "--seed"},
                                           {{"--headless", "--screenshot", "x.png", "--dt", "0"}, "--dt"},
                                           {{"--headless", "--screenshot", "x.png", "--dt", "1e400"}, "--dt"},
                                           {{"--headless", "--screenshot", "x.png", "--frames", "-2"}, "--frames"},
                                           {{"--headless", "--screenshot", "x.png", "--bogus"}, "--bogus"},
                                           // Values that would run for ever, overflow or eat the memory.
                                           {{"--headless", "--dt", "1e-30"}, "--dt"},
                                           {{"--headless", "--dt", "1e-12"}, "--dt"},
                                           {{"--headless", "--seconds", "0x10"}, "--seconds"},
                                           {{"--headless", "--seconds", " 5"}, "--seconds"},
                                           {{"--headless", "--seconds", "10000000", "--dt", "0.001"}, "frames"},
                                           {{"--headless", "--frames", "99999999999"}, "--frames"},
                                           {{"--headless", "--frames", "200000000"}, "--frames"},
                                           {{"--headless", "--screenshot", "x.png", "--size", "16384x16384"}, "--size"},
                                           {{"--headless", "--script", "/"}, "is a folder"},
                                           {{"--headless", "--content", "/no/such/folder"}, "--content"}}) {
        try {
            // Reaching the next line means the options were accepted, which fails the case. An
            // exception of another type isn't caught here and fails the whole test.
            RunHeadless(c.args);
            ADD_FAILURE() << "accepted " << c.names;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
        }
    }
}

// Without a length or a script, the run lasts until the level is loaded, so what it
// shows (and dumps) is the level and not the loading scene; a script starts from there,
// so its first line may already look at the level.
TEST(RunHeadlessTest, RunsUntilTheLevelIsReadyAndScriptsStartThere) {
    testing_support::TempFolder folder;
    engine::LogCapture quiet;
    const auto dump = folder.File("state.json");
    ASSERT_EQ(RunHeadless({"--headless", "--dump", dump}), 0);
    const auto state = nlohmann::json::parse(engine::FileIO::ReadText(dump));
    EXPECT_EQ(state["level"], 1);
    // A positive currency shows that the level's state was set up, not just its number; on failure
    // the whole dump is printed.
    EXPECT_GT(state["currency"].get<double>(), 0) << state.dump();

    const auto script = folder.File("first.wcs");
    // The script has a single command, so the dump it writes shows the state at the moment scripts
    // begin.
    engine::FileIO::WriteTextAtomic(script, "dump " + folder.File("first.json") + "\n");
    ASSERT_EQ(RunHeadless({"--headless", "--script", script}), 0);
    EXPECT_EQ(nlohmann::json::parse(engine::FileIO::ReadText(folder.File("first.json")))["level"], 1);
}

}  // namespace
