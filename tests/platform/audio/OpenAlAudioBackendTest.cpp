// The OpenAL backend through its loopback device: what the engine plays comes out of the
// mix, loud enough and never clipped, silent when its bus is muted, placed sounds on
// their side, and the same run renders the same samples. No sound device is opened.
#include "platform/audio/OpenAlAudioBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"

namespace {

std::shared_ptr<const engine::AudioClip> Tone(double seconds, float amplitude) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 44100));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(amplitude * 32767 * std::sin(2 * M_PI * 440 * i / 44100.0));
    return std::make_shared<engine::AudioClip>(44100, 1, std::move(samples));
}

struct Mix {
    std::vector<std::int16_t> samples;  // interleaved left, right

    double Rms(int channel) const {
        double sum = 0;
        for (std::size_t i = channel; i < samples.size(); i += 2) sum += double(samples[i]) * samples[i];
        return std::sqrt(sum / (samples.size() / 2.0)) / 32768;
    }
    int Peak() const {
        int peak = 0;
        for (std::int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
        return peak;
    }
};

// A world with the loopback backend that plays `play` and runs `seconds` of 60 Hz frames.
template <class F>
Mix Render(double seconds, F play) {
    Mix mix;
    engine::World world;
    auto& audio = world.Get<engine::Audio>();
    audio.SetBackend(platform::OpenAlAudioBackend::OpenLoopback(
        [&mix](std::span<const std::int16_t> s) { mix.samples.insert(mix.samples.end(), s.begin(), s.end()); }));
    play(audio);
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) world.Tick(1.0 / 60);
    return mix;
}

}  // namespace

TEST(OpenAlAudioBackend, TheLoopbackRendersEveryFrameOfTheMixLoudButNotClipped) {
    Mix mix = Render(1.0, [](engine::Audio& audio) { audio.Play(Tone(0.5, 0.6f), {}); });
    EXPECT_NEAR(mix.samples.size() / 2.0, platform::OpenAlAudioBackend::kLoopbackRate, 2) << "one second of frames";
    EXPECT_GT(mix.Rms(0), 0.1);
    EXPECT_LT(mix.Peak(), 32767) << "not clipped";
    // The second half second: the clip is over.
    Mix tail{{mix.samples.begin() + static_cast<long>(mix.samples.size() * 0.6), mix.samples.end()}};
    EXPECT_EQ(tail.Peak(), 0);
}

TEST(OpenAlAudioBackend, AMutedBusIsSilentAndTheOtherStillSounds) {
    Mix muted = Render(0.5, [](engine::Audio& audio) {
        audio.SetBusVolume(engine::AudioBus::Effects, 0);
        audio.Play(Tone(0.5, 0.6f), {.bus = engine::AudioBus::Effects});
    });
    EXPECT_EQ(muted.Peak(), 0);
    Mix music = Render(0.5, [](engine::Audio& audio) {
        audio.SetBusVolume(engine::AudioBus::Effects, 0);
        audio.Play(Tone(0.5, 0.6f), {.bus = engine::AudioBus::Music});
    });
    EXPECT_GT(music.Rms(0), 0.1);
}

TEST(OpenAlAudioBackend, APlacedSoundToTheRightOfTheListenerIsLouderOnTheRight) {
    // The listener sits at the origin facing +z, so +x is to its right.
    Mix mix = Render(0.5, [](engine::Audio& audio) { audio.Play(Tone(0.5, 0.6f), {.position = glm::vec3(10, 0, 0)}); });
    EXPECT_GT(mix.Rms(1), 1.5 * mix.Rms(0));
}

TEST(OpenAlAudioBackend, TheSameRunRendersTheSameSamples) {
    auto play = [](engine::Audio& audio) {
        audio.Play(Tone(0.3, 0.4f), {.pitch = 1.3f, .position = glm::vec3(-3, 0, 5)});
        audio.Play(Tone(2, 0.3f), {.bus = engine::AudioBus::Music, .loop = true});
    };
    EXPECT_EQ(Render(0.7, play).samples, Render(0.7, play).samples);
}
