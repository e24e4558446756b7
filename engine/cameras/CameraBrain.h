// CameraBrain: on the real camera, shows the live virtual camera (VirtualCamera::Live).
// In LateUpdate, after gameplay has moved the targets, it works out every enabled virtual
// camera's placement, then places its object and sets its Camera's lens from the live
// one. When the live camera changes it blends from where the view was to the new camera
// over blendTime seconds (eased in and out; 0 cuts); the first camera ever shown cuts.
// Without a virtual camera the real camera keeps its own placement.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class TypeBuilder;

class CameraBrain final : public Behaviour {
public:
    float blendTime = 0.5f;
    bool ignoreTimeScale = false;

    VirtualCamera* ActiveVirtualCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blending; }
    const CameraState& Output() const { return _output; }

    void LateUpdate() override;

    static void Describe(TypeBuilder<CameraBrain>& type);

private:
    void Apply(const CameraState& state);

    Ref<VirtualCamera> _live;
    // The frame's copy of the enabled cameras, kept so that a frame allocates nothing.
    std::vector<Ref<VirtualCamera>> _placing;
    bool _hasOutput = false;
    bool _blending = false;
    float _blendElapsed = 0;
    CameraState _from;
    CameraState _output;
    // The transform's version once _output was put there.
    std::uint64_t _placedVersion = 0;
};

}  // namespace engine
