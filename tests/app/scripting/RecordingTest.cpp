/*
 * Checks that a recorded run of the game, played again, ends in exactly the same state, and that a
 * recording survives being written as text and read back. The replay tests play a level once while
 * recording, pass the recording through its text form, replay it in a fresh Session and compare
 * the two state dumps as strings. Events carry frame numbers, so both runs have to start alike and
 * step alike. The format tests hand the parser small texts directly, and the command tests make
 * the same round trip through files and RunHeadless.
 */
#include "app/scripting/Recording.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>

#include "app/FrontEndCommands.h"
#include "app/PlayWorld.h"
#include "app/scripting/LiveRecorder.h"
#include "app/scripting/ScriptRunner.h"
#include "app/scripting/StateDump.h"
#include "engine/core/Log.h"
#include "engine/io/FileIO.h"
#include "support/TempFolder.h"
#include "support/game/WindmillTestKit.h"

namespace {

using scripting::RecordedEvent;
using scripting::Recording;
using scripting::ScriptRunner;

// One run of the windmill kit's level on a fresh folder and clock, with two windmills bought.
class Session {
public:
    // The two purchases happen before any recording starts, so no event stands for them. A replay
    // can reach the recorded state only from a Session built in this same way.
    explicit Session(const engine::AssetDatabase& content) : game(content, folder.Path(), clock, 11) {
        game.camera->GetGameObject().SetTag("MainCamera");
        game.entities->PurchaseWindmill();
        game.entities->PurchaseWindmill();
    }
    // Makes a new runner on this session's world and clock, lets the callback choose between Run
    // and Replay, and dumps the world afterwards. Both kinds of run therefore share their setup
    // and can be compared by their returned text. With `recording` left null the runner is given
    // nothing to record into.
    std::string Play(const std::function<void(ScriptRunner&)>& play, Recording* recording = nullptr) {
        ScriptRunner::Options options;
        options.dt = windmill_test::Frame;
        options.recording = recording;
        ScriptRunner runner(game.world, clock, options);
        play(runner);
        return scripting::StateDump::Text(game.world);
    }

    // Members are built in this order and destroyed in reverse. The game is constructed from the
    // folder's path and the clock, so both have to be declared before it.
    testing_support::TempFolder folder;
    engine::ManualWallClock clock{engine::DateTime::FromCivil(2026, 6, 1)};
    windmill_test::Game game;
};

class RecordingReplay : public ::testing::Test {
protected:
    // The database is built over `*source`, which is why `source` is declared before `content` and
    // destroyed after it.
    RecordingReplay() {
        windmill_test::RegisterTypes();
        windmill_test::LevelValues values;
        values.ChargerCapacities = {3, 1000};
        source = std::make_unique<engine::MemoryContentSource>(windmill_test::LevelContent(values));
        content = std::make_unique<engine::AssetDatabase>(*source);
    }
    std::unique_ptr<engine::MemoryContentSource> source;
    std::unique_ptr<engine::AssetDatabase> content;
};

TEST_F(RecordingReplay, AReplayOfARecordedRunReachesTheSameDumpByteForByte) {
    // Frames are 1/16 s here, so `wait 0.0625` runs one frame and `wait 0.125` two. The first
    // finger drags one windmill to the other by way of a plain screen point, which mixes named and
    // numeric positions in one gesture.
    const auto script = scripting::Script::Parse(R"(wait 0.5
down @Point1
hold 0.5
move 333.25 100.5
wait 0.0625
move @Point0
wait 0.125
up
finger 2 down 10 10
wait 0.25
finger 2 up
timescale 2
wait 2
pause
clock +120
resume
wait 1.5
)");
    Recording recording;
    std::string recorded;
    {
        Session session(*content);
        recorded = session.Play([&](ScriptRunner& r) { r.Run(script); }, &recording);
    }
    // Waits and holds leave no event of their own. The ten are four touches of the drag, two of
    // finger 2, then timescale, pause, clock and resume.
    ASSERT_EQ(recording.events.size(), 10u) << recording.Text();
    // The replay below uses this reread copy, so anything the text form lost would show up as a
    // different dump.
    const Recording reread = Recording::Parse(recording.Text());
    ASSERT_EQ(reread.Text(), recording.Text());
    EXPECT_EQ(reread.dt, windmill_test::Frame);

    Session replayed(*content);
    EXPECT_EQ(replayed.Play([&](ScriptRunner& r) { r.Replay(reread); }), recorded);
    EXPECT_EQ(replayed.game.entities->Windmills().size(), 1u) << "the recorded merge happened again";

    Session unplayed(*content);
    EXPECT_NE(unplayed.Play([&](ScriptRunner& r) { r.Run(scripting::Script::Parse("wait 5")); }), recorded)
        << "the dump tells runs apart";
}

TEST_F(RecordingReplay, LivePlayWithUnevenFramesAndAMovingWallClockReplaysToTheSameDump) {
    // Played as the window loop does: reports between frames, each frame its own length.
    Recording recording;
    std::string played;
    {
        Session live(*content);
        // The recorder does not drive the world. Each input and each frame has to be told to it
        // and to the world separately, which the two lambdas below do.
        scripting::LiveRecorder recorder(live.clock, 11);
        engine::DateTime now = live.clock.UtcNow();
        const glm::vec2 from = live.game.ScreenOf(live.game.PointPosition(1));
        const glm::vec2 to = live.game.ScreenOf(live.game.PointPosition(0));
        // One frame: the recorder hears the wall time and the frame's length before the tick and
        // is closed after it. Wall time runs 1.37 times as fast as the frames, so a 0.05 s frame
        // moves it by 0.0685 s and neither can be worked out from the other by assuming they
        // match.
        auto frame = [&](double dt) {
            now = now.AddSeconds(dt * 1.37);  // the wall clock runs its own way
            recorder.BeginFrame(now, dt);
            live.game.world.Tick(dt);
            recorder.EndFrame();
        };
        auto touch = [&](platform::RawTouch t) {
            recorder.Touch(t);
            app::FeedTouch(live.game.world, t);
        };
        for (int i = 0; i < 5; ++i) frame(0.0161 + i * 0.0007);
        touch({platform::RawTouch::Down, 0, from.x, from.y});
        // Forty frames of 0.0169 s hold the finger down for about 0.68 s, longer than the 0.5 s
        // hold with which the scripted drag picks a windmill up.
        for (int i = 0; i < 40; ++i) frame(0.0169);
        touch({platform::RawTouch::Move, 0, to.x, to.y});
        frame(0.05);
        frame(0.0123);
        touch({platform::RawTouch::Up, 0, to.x, to.y});
        recorder.Pause();
        live.game.world.SetApplicationPaused(true);
        // A frame still runs while the application is paused, so the replay has to place the pause
        // and the resume on either side of it.
        frame(0.3);
        recorder.Resume();
        live.game.world.SetApplicationPaused(false);
        for (int i = 0; i < 90; ++i) frame(1.0 / 30);
        played = scripting::StateDump::Text(live.game.world);
        recording = recorder.Result();
        ASSERT_EQ(live.game.entities->Windmills().size(), 1u) << "the drag merged";
    }
    const Recording reread = Recording::Parse(recording.Text());
    // The calls to `frame` add up to 5 + 40 + 2 + 1 + 90 = 138, the one made during the pause
    // included.
    EXPECT_EQ(reread.frames, 138);
    Session replayed(*content);
    // The Session was constructed on its own fixed date, so its clock is set to the recorded start
    // before Play makes the runner.
    replayed.clock.Set(engine::DateTime{reread.start});
    // Play sets a step of 1/16 s, a length none of the live frames had. Equal dumps therefore need
    // the replay to take each frame's length from the recording.
    EXPECT_EQ(replayed.Play([&](ScriptRunner& r) { r.Replay(reread); }), played);
}

TEST(RecordingFormat, FaultsNameTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    // An entry reads frame, kind, then its values: `3 down 0 1` is a touch at frame 3 by finger 0
    // with an x but no y. Messages are matched as substrings, so some cases give only the part
    // that matters. A text that parses is reported without ending the loop, and the remaining
    // cases still run.
    for (const Case& c : std::vector<Case>{
             {"", "r.rec: the recording is empty"},
             {"hello\n", "r.rec:1: not a recording"},
             {"windcharge-recording 1\nseed 1\n3 down 0 1 2\n", "no 'frames' line"},
             {"windcharge-recording 1\n3 jump\nframes 4\n", "r.rec:2: unknown entry 'jump'"},
             {"windcharge-recording 1\n3 down 0 1\nframes 4\n", "r.rec:2: the line ends early"},
             {"windcharge-recording 1\n3 down 0 1 x\nframes 4\n", "r.rec:2: 'x' is not a number"},
             {"windcharge-recording 1\n3 pause\n2 resume\nframes 4\n", "r.rec:3: the frames go backwards"},
             {"windcharge-recording 1\n9 pause\nframes 4\n", "after the recording's last frame"},
             {"windcharge-recording 1\nframes 4\n5 pause\n", "r.rec:3: nothing may follow 'frames'"},
             // A step of nothing, or a length no run could play, never ends.
             {"windcharge-recording 1\ndt 0\nframes 4\n", "r.rec:2: the step is 0.0001 to 10 seconds"},
             {"windcharge-recording 1\ndt 1e-12\nframes 4\n", "r.rec:2: the step is"},
             {"windcharge-recording 1\nframes 99999999999999\n", "r.rec:2: a recording is 0 to 100000000 frames long"},
             {"windcharge-recording 1\nframes -1\n", "r.rec:2: a recording is 0 to"},
             // Echoed input is cut short and its raw bytes escaped.
             {"windcharge-recording 1\n3 \xff\x1b[2J\nframes 4\n", "r.rec:2: unknown entry '\\xFF\\x1B[2J'"},
         }) {
        try {
            Recording::Parse(c.text, "r.rec");
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(RecordingFormat, NumbersReadBackExactly) {
    Recording recording;
    // The largest 64-bit unsigned value; reading it through a signed integer or a double would
    // change it.
    recording.seed = 18446744073709551615ull;
    recording.dt = 1.0 / 60;
    recording.frames = 7;
    // Values such as 0.1f and -1.0 / 3 have no short decimal form that is exact, so the text must
    // carry enough digits to give back the same bits. The checks below compare with plain equality
    // on purpose: a tolerance would hide a lost digit.
    recording.events = {{RecordedEvent::Touch, 2, {platform::RawTouch::Move, 4, 0.1f, 1e-7f}},
                        {RecordedEvent::Clock, 3, {}, -1.0 / 3}};
    const Recording back = Recording::Parse(recording.Text());
    EXPECT_EQ(back.seed, recording.seed);
    EXPECT_EQ(back.dt, recording.dt);
    EXPECT_EQ(back.events[0].touch.x, 0.1f);
    EXPECT_EQ(back.events[0].touch.y, 1e-7f);
    EXPECT_EQ(back.events[0].touch.id, 4);
    EXPECT_EQ(back.events[1].value, -1.0 / 3);
    EXPECT_EQ(back.Text(), recording.Text());
}

TEST(RecordingFormat, AConsoleLineReadsBackWithItsSpaces) {
    Recording recording;
    recording.frames = 3;
    // The two spaces before the 1 must survive, since a recording keeps the line as it was given.
    // An unquoted console line in a script is treated differently: its runs of spaces become one.
    recording.events = {{.kind = RecordedEvent::Console, .frame = 2, .text = "shake 2  1"}};
    EXPECT_NE(recording.Text().find("\n2 console shake 2  1\n"), std::string::npos) << recording.Text();
    const Recording back = Recording::Parse(recording.Text());
    ASSERT_EQ(back.events.size(), 1u);
    EXPECT_EQ(back.events[0].kind, RecordedEvent::Console);
    EXPECT_EQ(back.events[0].text, "shake 2  1");
    EXPECT_THROW(Recording::Parse("windcharge-recording 1\n1 console\nframes 3\n"), std::runtime_error);
}

}  // namespace

namespace {

// The command's plumbing, on the embedded content: a replay, recorded again, is the same recording.
TEST(RunReplayCommand, RecordingAReplayGivesTheSameRecording) {
    testing_support::TempFolder folder;
    auto path = [&](const char* name) { return (folder.Path() / name).string(); };
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before RunHeadless opens it.
    std::ofstream(path("s.script")) << "wait 0.2\ntap Windmill\ndown 100 100\nmove 200 150\nwait 0.1\nup\n"
                                       "pause\nclock +60\nresume\ntimescale 0.5\nwait 0.3\n";
    engine::LogCapture quiet;
    ASSERT_EQ(RunHeadless({"--headless", "--script", path("s.script"), "--seed", "5", "--dt", "0.05", "--record",
                           path("a.rec")}),
              0);
    // No seed or step is passed this time. Both have to come out of a.rec for b.rec to match it.
    ASSERT_EQ(RunHeadless({"--headless", "--replay", path("a.rec"), "--record", path("b.rec")}), 0);
    const std::string a = engine::FileIO::ReadText(path("a.rec"));
    EXPECT_EQ(engine::FileIO::ReadText(path("b.rec")), a);
    const Recording recording = Recording::Parse(a);
    EXPECT_EQ(recording.seed, 5u);
    EXPECT_EQ(recording.dt, 0.05);
    // At 0.05 s a frame, the waits of 0.2, 0.1 and 0.3 s give 4, 2 and 6 frames, and the tap adds
    // 2. The last wait counts 6 frames although the time scale is 0.5, so waits are not stretched
    // by it.
    EXPECT_EQ(recording.frames, 2 + 4 + 2 + 2 + 6);  // the level loads in the first 2
    // The tap counts as two touches; down, move and up make five, and pause, clock, resume and
    // timescale make nine.
    EXPECT_EQ(recording.events.size(), 9u);

    std::ofstream(path("bad.rec")) << "windcharge-recording 1\n3 jump\nframes 4\n";
    testing::internal::CaptureStderr();
    // A recording that does not parse is reported on stderr with exit code 2, whereas a command
    // that fails during a run leaves RunHeadless as an exception, as the console test below
    // expects.
    EXPECT_EQ(RunHeadless({"--headless", "--replay", path("bad.rec")}), 2);
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("windcharge run: " + path("bad.rec") + ":2: unknown entry 'jump'"),
        std::string::npos);
}

}  // namespace

namespace {

// The developer console from a script, on the embedded content: the line changes the game,
// it is recorded, the replay reaches the same state, and an unknown command stops the run.
TEST(RunScriptCommand, ConsoleLinesReachTheGameAndItsRecording) {
    testing_support::TempFolder folder;
    auto path = [&](const char* name) { return (folder.Path() / name).string(); };
    // The early dump sits between the console lines: after the skip, and before the last 250 is
    // added. No wait follows it, so that 250 is the whole difference in currency between the two
    // dumps.
    std::ofstream(path("s.script")) << "wait 0.5\nconsole currency 1000\nconsole skip\nwait 0.2\ndump "
                                    << path("early.json") << "\nconsole currency 250\n";
    engine::LogCapture log;
    ASSERT_EQ(
        RunHeadless({"--headless", "--script", path("s.script"), "--record", path("a.rec"), "--dump", path("a.json")}),
        0);
    const auto early = nlohmann::json::parse(engine::FileIO::ReadText(path("early.json")));
    const auto end = nlohmann::json::parse(engine::FileIO::ReadText(path("a.json")));
    EXPECT_EQ(early["level"], 2) << "skipped";
    EXPECT_EQ(end["currency"].get<int>(), early["currency"].get<int>() + 250);
    const auto said = log.Texts(engine::LogLevel::Info);
    EXPECT_NE(std::find(said.begin(), said.end(), "console> skip: skipped level 1: level 2 now"), said.end())
        << "the answer goes to the log";
    const std::string recorded = engine::FileIO::ReadText(path("a.rec"));
    // The leading space stands after the frame number, which is left out so that the check does
    // not depend on how long loading takes.
    EXPECT_NE(recorded.find(" console currency 1000\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find(" console skip\n"), std::string::npos) << recorded;

    ASSERT_EQ(RunHeadless({"--headless", "--replay", path("a.rec"), "--dump", path("b.json")}), 0);
    EXPECT_EQ(engine::FileIO::ReadText(path("b.json")), engine::FileIO::ReadText(path("a.json")));

    // The script itself parses, because any words may follow `console`. Whether the command exists
    // is found out only when the line runs, hence a ScriptRunError instead of an exit code.
    std::ofstream(path("bad.script")) << "wait 0.1\nconsole jump 3\n";
    try {
        RunHeadless({"--headless", "--script", path("bad.script")});
        ADD_FAILURE() << "ran";
    } catch (const scripting::ScriptRunError& e) {
        EXPECT_EQ(std::string(e.what()), path("bad.script") + ":2: no console command 'jump'");
    }
}

}  // namespace
