/*
 * Moves the real camera to match the live virtual one. LateUpdate brings the enabled virtual
 * cameras up to date, asks which is live, blends if that has changed and passes the result to
 * Apply, which writes the transform and the lens. _output holds the last state applied: it is
 * where the next blend starts and what tells Apply that a placement is unchanged.
 */
#include "engine/cameras/CameraBrain.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SameBits.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

CameraState Blend(const CameraState& a, const CameraState& b, float t) {
    CameraState out;
    out.position = glm::mix(a.position, b.position, t);
    out.rotation = glm::slerp(a.rotation, b.rotation, t);
    out.lens.fieldOfView = glm::mix(a.lens.fieldOfView, b.lens.fieldOfView, t);
    out.lens.orthographicSize = glm::mix(a.lens.orthographicSize, b.lens.orthographicSize, t);
    out.lens.nearClipPlane = glm::mix(a.lens.nearClipPlane, b.lens.nearClipPlane, t);
    out.lens.farClipPlane = glm::mix(a.lens.farClipPlane, b.lens.farClipPlane, t);
    return out;
}

}  // namespace

void CameraBrain::LateUpdate() {
    const Time& time = GetWorld().GetTime();
    const float dt = ignoreTimeScale ? time.UnscaledDeltaTime() : time.DeltaTime();
    // A placement may enable or disable cameras (content code on targets): work on a copy.
    const std::vector<VirtualCamera*>& enabled = VirtualCamera::Enabled(GetWorld());
    _placing.assign(enabled.begin(), enabled.end());
    for (const Ref<VirtualCamera>& c : _placing)
        if (VirtualCamera* camera = c.Get()) camera->UpdateState(dt);

    // Asked after the updates, since they may have enabled or disabled cameras.
    VirtualCamera* live = VirtualCamera::Live(GetWorld());
    if (live != _live.Get()) {
        _blending = _hasOutput && live && blendTime > 0;
        _blendElapsed = 0;
        // Starts from the last view shown, not the old camera's state, so a change in the middle
        // of a blend does not jump.
        _from = _output;
        _live = Ref<VirtualCamera>(live);
    }
    // _output stays as it was, so a camera that goes live later blends from the last state
    // applied.
    if (!live) return;

    CameraState out = live->State();
    if (_blending) {
        _blendElapsed += dt;
        float t = std::min(1.0f, _blendElapsed / blendTime);
        // Eases both ends: with blendTime 0.5 and 0.125 s elapsed, t is 0.25 and the weight 0.156.
        // The target is read afresh each frame, so a moving camera is still met exactly at t = 1.
        out = Blend(_from, out, t * t * (3 - 2 * t));
        _blending = t < 1;
    }
    Apply(out);
}

void CameraBrain::Apply(const CameraState& state) {
    // The same placement on a transform nothing has moved since (its version unchanged)
    // would change nothing: a still view is not placed again.
    Transform& t = GetTransform();
    const bool inPlace = _hasOutput && SameBits(state.position, _output.position) &&
                         SameBits(state.rotation, _output.rotation) && t.Version() == _placedVersion;
    _output = state;
    _hasOutput = true;
    if (!inPlace) {
        t.SetPosition(state.position);
        t.SetRotation(state.rotation);
        // Read after both setters, so that a different version later means someone else moved the
        // transform.
        _placedVersion = t.Version();
    }
    // The lens is written even when the placement was skipped, as it can change while the view
    // stands still.
    if (Camera* camera = GetComponent<Camera>()) {
        camera->fieldOfView = state.lens.fieldOfView;
        camera->orthographicSize = state.lens.orthographicSize;
        camera->nearClipPlane = state.lens.nearClipPlane;
        camera->farClipPlane = state.lens.farClipPlane;
    }
}

void CameraBrain::Describe(TypeBuilder<CameraBrain>& type) {
    type.Base<Behaviour>()
        .Component()
        .Field("blendTime", &CameraBrain::blendTime)
        .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
}

}  // namespace engine
