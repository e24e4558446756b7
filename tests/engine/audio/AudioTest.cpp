/*
 * Runs the audio system against a recording backend instead of a sound device, so expectations
 * read either Audio's own view of its voices or what the backend was told. World::Tick moves time
 * on; the backend keeps the latest state of each live voice and adds up how much of its clip has
 * been rendered. The ids returned by Play identify a voice on both sides.
 */
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// A clip of `seconds` of silence at 1000 samples a second.
std::shared_ptr<const AudioClip> Clip(double seconds) {
    // The cast drops any fraction of a sample: Clip(0.5) holds 500 zeros, and anything under a
    // millisecond would hold none.
    return std::make_shared<AudioClip>(1000, 1, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000), 0));
}

// What the backend was told, voice by voice.
class BackendProbe final : public AudioBackend {
public:
    void Start(int voice, const AudioClip&, const VoiceState& state) override {
        live[voice] = state;
        ++starts;
    }
    void Update(int voice, const VoiceState& state) override { live[voice] = state; }
    void Stop(int voice) override {
        live.erase(voice);
        // Freezes the total at the moment of the stop. A voice stopped before its first frame gets
        // 0, because operator[] creates the missing entry.
        heardWhenStopped[voice] = heard[voice];
    }
    void SetListener(const ListenerPose& pose) override { listener = pose; }
    void EndFrame(double dt) override {
        rendered += dt;
        // Counts clip time, not real time: a 0.1 s frame at pitch 2 adds 0.2 s, and a paused voice
        // adds nothing.
        for (auto& [voice, state] : live) heard[voice] += state.paused ? 0 : dt * state.pitch;
    }

    std::map<int, VoiceState> live;
    int starts = 0;
    ListenerPose listener;
    double rendered = 0;
    std::map<int, double> heard, heardWhenStopped;  // seconds of the clip rendered
};

// Members are initialised in the order they are declared, so world must stay above audio, and
// audio above backend.
struct AudioFixture : ::testing::Test {
    World world;
    Audio& audio = world.Get<Audio>();
    BackendProbe& backend = audio.UseBackend<BackendProbe>();
};

}  // namespace

TEST_F(AudioFixture, AVoiceEndsWhenItsClipHasRunOutAtItsPitchAndALoopDoesNot) {
    const int once = audio.Play(Clip(0.5), {.pitch = 2});
    const int slow = audio.Play(Clip(0.5), {});
    const int loop = audio.Play(Clip(0.5), {.loop = true});
    // Four ticks make 0.4 s: enough for the 0.25 s that pitch 2 needs, too short for the 0.5 s at
    // normal pitch. The three ticks further down bring it to 0.7 s.
    for (int i = 0; i < 4; ++i) world.Tick(0.1);
    EXPECT_FALSE(audio.IsPlaying(once)) << "0.5 s at pitch 2 is over after 0.25 s (and a frame)";
    EXPECT_TRUE(audio.IsPlaying(slow));
    EXPECT_FALSE(backend.live.contains(once)) << "the backend was told to stop it";
    for (int i = 0; i < 3; ++i) world.Tick(0.1);
    EXPECT_FALSE(audio.IsPlaying(slow));
    EXPECT_TRUE(audio.IsPlaying(loop));
    EXPECT_NEAR(backend.rendered, 0.7, 1e-6) << "the backend hears every frame's real time";
}

TEST_F(AudioFixture, AVoiceIsStoppedOnlyOnceItsWholeClipHasBeenRendered) {
    // 0.11 s is not a whole number of 60 Hz frames: the last frame holds the clip's tail.
    const int voice = audio.Play(Clip(0.11), {});
    const int higher = audio.Play(Clip(0.11), {.pitch = 1.7f});
    for (int i = 0; i < 12; ++i) world.Tick(1.0 / 60);
    ASSERT_FALSE(audio.IsPlaying(voice));
    EXPECT_GE(backend.heardWhenStopped[voice], 0.11);
    // Six frames render only 0.1 s and would lose the tail; seven render about 0.117 s. Eight
    // would reach 0.133 s, past the upper bound of about 0.127 s, so the two checks together allow
    // exactly seven.
    EXPECT_LT(backend.heardWhenStopped[voice], 0.11 + 1.0 / 60);
    // A frame at pitch 1.7 covers about 0.028 s of the clip, so the fourth frame is the first to
    // pass 0.11 s. Measuring in real time instead of clip time would miss this.
    EXPECT_GE(backend.heardWhenStopped[higher], 0.11);
}

TEST_F(AudioFixture, TheRecordKeepsWhatWasPlayedWhenAndAtWhichPitch) {
    // Half speed makes the one-second tick worth 0.5 s of game time, so the record's time and
    // realtime cannot be mixed up unnoticed.
    world.GetTime().SetTimeScale(0.5f);
    world.Tick(1.0);
    auto clip = Clip(0.2);
    audio.Play(clip, {.bus = AudioBus::Effects, .volume = 0.5f, .pitch = 1.5f, .position = glm::vec3(1, 2, 3)},
               "Merge");
    audio.Play(clip, {.bus = AudioBus::Music, .volume = 3, .loop = true});
    ASSERT_EQ(audio.Played().size(), 2u);
    const PlayedSound& merge = audio.Played()[0];
    EXPECT_EQ(merge.label, "Merge");
    EXPECT_DOUBLE_EQ(merge.time, 0.5);
    EXPECT_DOUBLE_EQ(merge.realtime, 1.0);
    EXPECT_FLOAT_EQ(merge.pitch, 1.5f);
    EXPECT_TRUE(merge.placed);
    EXPECT_EQ(merge.position, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(audio.Played()[1].volume, 1) << "a volume is clamped to 0..1";
    EXPECT_FALSE(audio.Played()[1].placed);
}

TEST_F(AudioFixture, ABusVolumeScalesEveryVoiceOnItAtOnce) {
    const int music = audio.Play(Clip(1), {.bus = AudioBus::Music, .volume = 0.5f});
    const int effect = audio.Play(Clip(1), {.bus = AudioBus::Effects, .volume = 0.8f});
    // No tick runs before the checks, so a new bus volume has to reach voices that already play at
    // once: 0.5 times 0.5 gives 0.25, while the other bus keeps its 0.8.
    audio.SetBusVolume(AudioBus::Music, 0.5f);
    EXPECT_FLOAT_EQ(backend.live[music].gain, 0.25f);
    EXPECT_FLOAT_EQ(backend.live[effect].gain, 0.8f);
    audio.SetBusVolume(AudioBus::Effects, 0);
    EXPECT_FLOAT_EQ(backend.live[effect].gain, 0);
    const int later = audio.Play(Clip(1), {.bus = AudioBus::Effects});
    EXPECT_FLOAT_EQ(backend.live[later].gain, 0) << "a muted bus starts its new voices silent";
}

TEST_F(AudioFixture, FocusLossHoldsTheMusicAndTheLoopsWhileAShortEffectFinishes) {
    const int music = audio.Play(Clip(10), {.bus = AudioBus::Music});
    const int bed = audio.Play(Clip(2), {.loop = true});
    const int effect = audio.Play(Clip(0.3), {});
    // The music does not loop, so it is not the loop flag that holds it; bed is on the same
    // default bus as effect and is held as a loop.
    world.SetApplicationPaused(true);
    world.Tick(0.1);
    EXPECT_TRUE(backend.live[music].paused);
    EXPECT_TRUE(backend.live[bed].paused);
    EXPECT_FALSE(backend.live[effect].paused);
    // Thirty seconds is three times the music's length, so it would have ended had its time kept
    // running.
    for (int i = 0; i < 30; ++i) world.Tick(1.0);
    EXPECT_TRUE(audio.IsPlaying(music)) << "held music does not run out while away";
    EXPECT_FALSE(audio.IsPlaying(effect));
    world.SetApplicationPaused(false);
    world.Tick(0.1);
    EXPECT_FALSE(backend.live[music].paused);
    EXPECT_FALSE(backend.live[bed].paused);
}

TEST_F(AudioFixture, APlacedVoiceFollowsItsTransformAndTheListenerIsTheCameraObject) {
    GameObject& car = world.CreateGameObject("Car");
    const int voice = audio.Play(Clip(1), {.follow = &car.GetTransform()});
    // The car moves after Play, so the position must be read from the transform during the tick,
    // not fixed when the voice starts.
    car.GetTransform().SetPosition({4, 0, 2});
    world.Tick(0.1);
    EXPECT_TRUE(backend.live[voice].placed);
    EXPECT_EQ(backend.live[voice].position, glm::vec3(4, 0, 2));

    GameObject& camera = world.CreateGameObject("Main Camera");
    camera.GetTransform().SetPosition({0, 15, -15});
    camera.AddComponent<AudioListener>();
    world.Tick(0.1);
    EXPECT_EQ(backend.listener.position, glm::vec3(0, 15, -15));
    camera.SetActive(false);
    world.Tick(0.1);
    EXPECT_EQ(backend.listener.position, glm::vec3(0)) << "no listener: the ears sit at the origin";
}

TEST_F(AudioFixture, ASourceStopsWhatItPlaysWhenDisabledOrDestroyed) {
    GameObject& object = world.CreateGameObject("Speaker");
    auto& source = object.AddComponent<AudioSource>();
    source.clip = Clip(5);
    source.loop = true;
    source.Play();
    source.PlayOneShot(Clip(5));
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(audio.VoiceCount(), 2u);
    // Disabling ends the one-shot as well as the source's own clip, and the backend hears of it
    // without waiting for a tick.
    source.SetEnabled(false);
    EXPECT_EQ(audio.VoiceCount(), 0u);
    EXPECT_TRUE(backend.live.empty());

    source.SetEnabled(true);
    source.Play();
    // The component goes with its object, so neither source nor object may be used after this.
    world.DestroyImmediate(object);
    EXPECT_EQ(audio.VoiceCount(), 0u);
}

TEST_F(AudioFixture, PlayingWithoutAClipOrWithoutPitchIsRefused) {
    EXPECT_THROW(audio.Play(nullptr, {}, "Merge"), std::invalid_argument);
    EXPECT_THROW(audio.Play(Clip(1), {.pitch = 0}), std::invalid_argument);
    GameObject& object = world.CreateGameObject("Speaker");
    // std::invalid_argument derives from std::logic_error, so this check would accept either one.
    EXPECT_THROW(object.AddComponent<AudioSource>().Play(), std::logic_error);
    // A refused sound must be turned down before the backend is asked to start anything.
    EXPECT_EQ(backend.starts, 0);
}

TEST_F(AudioFixture, ANewBackendTakesOverTheVoicesThatPlay) {
    const int loop = audio.Play(Clip(1), {.loop = true});
    // The running loop is handed over under its old id. The fixture's backend reference was bound
    // to the first probe, so the check goes through next.
    auto& next = audio.UseBackend<BackendProbe>();
    EXPECT_TRUE(next.live.contains(loop));
}
