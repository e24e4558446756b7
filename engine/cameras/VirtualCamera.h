// VirtualCamera: one way of placing the real camera. The CameraBrain on the real camera
// shows the enabled virtual camera of the highest priority (of equal ones, the one enabled
// last) and blends briefly when that changes.
//
// Placement, worked out once a frame by the brain:
//  - the transposer keeps the camera at the follow target plus the follow offset (in world
//    axes, or turning with the target), closing the gap on each axis of that frame within
//    about its damping time in seconds (0 follows at once); without a follow target the
//    camera stays where its own object is;
//  - with a look-at target it turns to face it, world up kept up; otherwise it keeps its
//    object's rotation;
//  - a PerlinNoise on the same object shakes the result.
// The virtual camera's own object is moved to the placement without the noise.
#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

template <class T>
class TypeBuilder;

class World;
class PerlinNoise;

enum class TransposerBinding { WorldSpace, LockToTarget };

struct Transposer {
    bool enabled = true;
    TransposerBinding binding = TransposerBinding::WorldSpace;
    glm::vec3 followOffset{0, 5, -10};
    float xDamping = 1;
    float yDamping = 1;
    float zDamping = 1;

    static void Describe(TypeBuilder<Transposer>& type);
};

struct LensSettings {
    float fieldOfView = 60;
    float orthographicSize = 5;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    static void Describe(TypeBuilder<LensSettings>& type);
};

struct CameraState {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    LensSettings lens;
};

class VirtualCamera final : public Behaviour {
public:
    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Transposer transposer;
    LensSettings lens;

    // Where the camera is this frame, noise included.
    const CameraState& State() const { return _state; }
    // Works out this frame's placement (once a frame, whoever asks first).
    void UpdateState(float deltaTime);
    // The next update jumps to the targets instead of damping towards them.
    void SnapToTargets() { _hasPlacement = false; }
    PerlinNoise* Noise() const;

    // Enabled virtual cameras, in the order they were enabled.
    static const std::vector<VirtualCamera*>& Enabled(World& world);
    // The highest priority among them; of equal priorities the one enabled last. Null when none.
    static VirtualCamera* Live(World& world);

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<VirtualCamera>& type);

private:
    glm::vec3 FollowPosition(float deltaTime);
    glm::quat AimRotation(const glm::vec3& position) const;

    std::uint64_t _activation = 0;
    std::int64_t _updatedFrame = -1;
    bool _hasPlacement = false;
    glm::vec3 _position{0};
    CameraState _state;
};

}  // namespace engine
