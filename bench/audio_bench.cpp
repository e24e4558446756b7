// The sound's cost per frame: the engine's voice upkeep alone (silent backend), and the
// OpenAL loopback mixing a frame of 1/60 s with the voices placed around the listener.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/World.h"
#include "platform/audio/OpenAlAudioBackend.h"

namespace {

// Times World::Tick while looping voices play, once on the world's default backend and once on a
// loopback that hands its samples to a callback. Both start the same voices, so at equal counts
// the difference in time comes from the backend.
std::shared_ptr<const engine::AudioClip> Tone() {
    // Two seconds hold 880 whole cycles of 440 Hz, so the clip loops without a step in the wave.
    std::vector<std::int16_t> samples(44100 * 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440 * i / 44100.0));
    return std::make_shared<engine::AudioClip>(44100, 1, std::move(samples));
}

// The voices share one clip but differ in pitch and place: voice i sits at 0.7 * i radians on a
// circle of radius 10, and voice 63 has pitch 1.63.
void Voices(engine::Audio& audio, int count) {
    auto clip = Tone();
    for (int i = 0; i < count; ++i)
        audio.Play(clip, {.volume = 0.2f,
                          .pitch = 1 + 0.01f * i,
                          .loop = true,
                          .position = glm::vec3(std::cos(i * 0.7f) * 10, 0, std::sin(i * 0.7f) * 10)});
}

void BM_AudioFrameSilent(benchmark::State& state) {
    engine::World world;
    Voices(world.Get<engine::Audio>(), static_cast<int>(state.range(0)));
    for (auto _ : state) world.Tick(1.0 / 60);
}
BENCHMARK(BM_AudioFrameSilent)->Arg(8)->Arg(64);

void BM_AudioFrameLoopback(benchmark::State& state) {
    engine::World world;
    std::size_t rendered = 0;
    // The callback adds up sample counts and keeps no audio.
    world.Get<engine::Audio>().SetBackend(platform::OpenAlAudioBackend::OpenLoopback(
        [&rendered](std::span<const std::int16_t> s) { rendered += s.size(); }));
    Voices(world.Get<engine::Audio>(), static_cast<int>(state.range(0)));
    for (auto _ : state) world.Tick(1.0 / 60);
    benchmark::DoNotOptimize(rendered);
}
BENCHMARK(BM_AudioFrameLoopback)->Arg(8)->Arg(64);

}  // namespace
