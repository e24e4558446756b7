/*
 * Works out smooth, repeatable offsets for position and rotation. Current samples Noise for each
 * axis at _time scaled by that axis's frequency, then scales the result by its amplitude and the
 * common gain. Noise gets its gradients from a hash of lattice point and seed and keeps no state,
 * so the same time and settings give the same offset.
 */
#include "engine/cameras/PerlinNoise.h"

#include <cmath>

#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

std::uint32_t Hash(std::int32_t lattice, std::uint32_t seed) {
    // A 32-bit integer mix: every lattice point gets its own gradient.
    std::uint32_t h = static_cast<std::uint32_t>(lattice) * 0x9E3779B1u ^ seed * 0x85EBCA77u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

float Gradient(std::int32_t lattice, std::uint32_t seed) {
    // Maps the low 16 bits to -1 to 1: 0 gives -1 and 65535 gives 1.
    return static_cast<float>(Hash(lattice, seed) & 0xFFFFu) / 32767.5f - 1.0f;
}

}  // namespace

float PerlinNoise::Noise(float x, std::uint32_t seed) {
    // floor, not a plain cast, keeps f in 0 to 1 for negative x: -0.25 gives cell -1 and f 0.75.
    float cell = std::floor(x);
    auto i = static_cast<std::int32_t>(cell);
    float f = x - cell;
    // Runs from 0 to 1 with no slope at either end, so neighbouring cells join without a kink.
    float fade = f * f * f * (f * (f * 6 - 15) + 10);
    // Each gradient is multiplied by the signed distance to its own point, so the noise is 0 at
    // whole x. Gradients 1 and -1 at f 0.5 make a and b both 0.5, and the result 1.
    float a = Gradient(i, seed) * f;
    float b = Gradient(i + 1, seed) * (f - 1);
    // A 1D gradient noise peaks at half a gradient; scale it to the full range.
    return 2 * (a + (b - a) * fade);
}

PerlinNoise::Offset PerlinNoise::Current() const {
    Offset out;
    if (!enabled || amplitudeGain == 0) return out;
    for (int axis = 0; axis < 3; ++axis) {
        auto channel = static_cast<std::uint32_t>(axis);
        // Each seed has six channels, three for position and then three for rotation: seed 1 uses
        // 6 to 11, seed 2 uses 12 to 17, so the axes do not move in step.
        out.position[axis] = profile.positionAmplitude[axis] * amplitudeGain *
                             Noise(_time * profile.positionFrequency[axis], seed * 6 + channel);
        out.rotation[axis] = profile.rotationAmplitude[axis] * amplitudeGain *
                             Noise(_time * profile.rotationFrequency[axis], seed * 6 + 3 + channel);
    }
    return out;
}

void NoiseProfile::Describe(TypeBuilder<NoiseProfile>& type) {
    type.Record()
        .Field("positionAmplitude", &NoiseProfile::positionAmplitude)
        .Field("positionFrequency", &NoiseProfile::positionFrequency)
        .Field("rotationAmplitude", &NoiseProfile::rotationAmplitude)
        .Field("rotationFrequency", &NoiseProfile::rotationFrequency);
}

void PerlinNoise::Describe(TypeBuilder<PerlinNoise>& type) {
    type.Base<Component>()
        .Component()
        .Field("enabled", &PerlinNoise::enabled)
        .Field("amplitudeGain", &PerlinNoise::amplitudeGain)
        .Field("frequencyGain", &PerlinNoise::frequencyGain)
        .Field("profile", &PerlinNoise::profile)
        .Field("seed", &PerlinNoise::seed);
}

}  // namespace engine
