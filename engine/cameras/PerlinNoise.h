// PerlinNoise: the shake of a virtual camera. Smooth, deterministic gradient noise moves
// the camera along its own axes and turns it about them; the amplitude gain scales every
// channel (0 holds the camera still), the frequency gain speeds the noise up. Each camera
// draws from its own seed, so two shaking cameras never move in step, and a run replays
// exactly.
#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

template <class T>
class TypeBuilder;

struct NoiseProfile {
    glm::vec3 positionAmplitude{0.15f, 0.15f, 0.1f};  // world units
    glm::vec3 positionFrequency{2.3f, 2.9f, 1.7f};    // cycles per second
    glm::vec3 rotationAmplitude{1.5f, 1.5f, 0.5f};    // degrees
    glm::vec3 rotationFrequency{1.9f, 2.1f, 1.3f};

    static void Describe(TypeBuilder<NoiseProfile>& type);
};

class PerlinNoise final : public Component {
public:
    bool enabled = true;
    float amplitudeGain = 1;
    float frequencyGain = 1;
    NoiseProfile profile;
    std::uint32_t seed = 1;

    struct Offset {
        glm::vec3 position{0};  // along the camera's own axes
        glm::vec3 rotation{0};  // Euler degrees about them
    };

    // Moves the noise on by `deltaTime` seconds (times the frequency gain).
    void Advance(float deltaTime) { _time += deltaTime * frequencyGain; }
    Offset Current() const;
    float NoiseTime() const { return _time; }

    // Gradient noise in [-1, 1]: 0 at whole x, smooth between, the same for the same
    // (x, seed) on every machine.
    static float Noise(float x, std::uint32_t seed);

    static void Describe(TypeBuilder<PerlinNoise>& type);

private:
    float _time = 0;
};

}  // namespace engine
