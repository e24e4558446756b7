/*
 * Ranks the enabled cameras of a world and works out each camera's placement at most once a frame.
 * UpdateState first takes the damped position from FollowPosition, then aims from that position,
 * writes both to the object where a target drives them, and adds the noise to the published state
 * alone. Damping continues from _position, which holds no noise, so the shake never feeds into the
 * next frame.
 */
#include "engine/cameras/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/cameras/PerlinNoise.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// The count only rises, so a later enable outranks an earlier one even after cameras have left the
// list.
struct VirtualCameraList {
    explicit VirtualCameraList(World&) {}
    std::vector<VirtualCamera*> cameras;
    std::uint64_t activations = 0;
};

// The share of a gap closed in one frame: 99 % of it within `dampTime` seconds.
float DampShare(float dampTime, float deltaTime) {
    // Tested before the frame time, so undamped axes close their gap even in a frame of zero
    // length, and the division below never meets zero.
    if (dampTime <= 0) return 1;
    if (deltaTime <= 0) return 0;
    constexpr float kLn100 = 4.60517019f;
    // With a damping time of 1, a step of 0.5 closes 90 %; two such steps leave 0.1 * 0.1 = 1 %,
    // the same as one step of 1, so a steady gap closes alike at any frame rate.
    return 1 - std::exp(-kLn100 * deltaTime / dampTime);
}

}  // namespace

const std::vector<VirtualCamera*>& VirtualCamera::Enabled(World& world) {
    return world.Get<VirtualCameraList>().cameras;
}

VirtualCamera* VirtualCamera::Live(World& world) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* c : Enabled(world))
        if (!best || c->priority > best->priority ||
            (c->priority == best->priority && c->_activation > best->_activation))
            best = c;
    return best;
}

void VirtualCamera::OnEnable() {
    auto& list = GetWorld().Get<VirtualCameraList>();
    _activation = ++list.activations;
    list.cameras.push_back(this);
    _hasPlacement = false;  // a camera coming back starts at its targets
}

// The list holds plain pointers, so a camera has to leave it before it is destroyed.
void VirtualCamera::OnDisable() { std::erase(GetWorld().Get<VirtualCameraList>().cameras, this); }

PerlinNoise* VirtualCamera::Noise() const { return GetComponent<PerlinNoise>(); }

glm::vec3 VirtualCamera::FollowPosition(float deltaTime) {
    Transform* target = follow.Get();
    if (!target || !transposer.enabled) return GetTransform().Position();
    bool turning = transposer.binding == TransposerBinding::LockToTarget;
    glm::quat axes = turning ? target->Rotation() : glm::quat(1, 0, 0, 0);
    glm::vec3 desired = target->Position() + axes * transposer.followOffset;
    if (!_hasPlacement) return desired;
    // The gap is turned into the binding's frame so each damping time acts on its own axis: a gap
    // of (2, 0, 4) with shares (1, 1, 0.5) moves by (2, 0, 2), then is turned back.
    glm::vec3 gap = glm::inverse(axes) * (desired - _position);
    glm::vec3 share{DampShare(transposer.xDamping, deltaTime), DampShare(transposer.yDamping, deltaTime),
                    DampShare(transposer.zDamping, deltaTime)};
    return _position + axes * (gap * share);
}

glm::quat VirtualCamera::AimRotation(const glm::vec3& position) const {
    if (Transform* target = lookAt.Get()) return LookRotation(target->Position() - position);
    return GetTransform().Rotation();
}

void VirtualCamera::UpdateState(float deltaTime) {
    std::int64_t frame = GetWorld().GetTime().FrameCount();
    // A second call in the same frame would damp again and advance the noise twice.
    if (frame == _updatedFrame) return;
    _updatedFrame = frame;

    _position = FollowPosition(deltaTime);
    // Set even without a follow target, so one assigned later is approached with damping from
    // where the camera stood.
    _hasPlacement = true;
    glm::quat rotation = AimRotation(_position);
    // Without a target the placement is the object's own. Written back, it would only take
    // on the rounding of the round trip (a rotation normalised again can differ in its last
    // bit, and then back again the next frame), and mark the object and everything under
    // it as moved every frame.
    if (follow.Get() && transposer.enabled) GetTransform().SetPosition(_position);
    if (lookAt.Get()) GetTransform().SetRotation(rotation);

    _state.position = _position;
    _state.rotation = rotation;
    _state.lens = lens;
    if (PerlinNoise* noise = Noise(); noise && noise->enabled) {
        noise->Advance(deltaTime);
        PerlinNoise::Offset shake = noise->Current();
        _state.position += rotation * shake.position;
        // Multiplied on the right, the shake turns about the camera's own axes, not the world's.
        _state.rotation = rotation * QuatFromEuler(shake.rotation);
    }
}

void Transposer::Describe(TypeBuilder<Transposer>& type) {
    type.Record()
        .Field("enabled", &Transposer::enabled)
        .Field("binding", &Transposer::binding)
        .Field("followOffset", &Transposer::followOffset)
        .Field("xDamping", &Transposer::xDamping)
        .Field("yDamping", &Transposer::yDamping)
        .Field("zDamping", &Transposer::zDamping);
}

void LensSettings::Describe(TypeBuilder<LensSettings>& type) {
    type.Record()
        .Field("fieldOfView", &LensSettings::fieldOfView)
        .Field("orthographicSize", &LensSettings::orthographicSize)
        .Field("nearClipPlane", &LensSettings::nearClipPlane)
        .Field("farClipPlane", &LensSettings::farClipPlane);
}

void VirtualCamera::Describe(TypeBuilder<VirtualCamera>& type) {
    type.Base<Behaviour>()
        .Component()
        .Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("transposer", &VirtualCamera::transposer)
        .Field("lens", &VirtualCamera::lens);
}

}  // namespace engine
