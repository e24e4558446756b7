// CameraManager: chooses which of the three authored virtual cameras shows the scene
// (gameplay while a level is played, success after a win, fail after a loss) and shakes
// the gameplay camera on request. The shake runs on real time, so slowing or speeding the
// game up does not change how long it lasts.
// Depends on: BaseController, EventManager (ShakeCameraData), engine/cameras (VirtualCamera,
// PerlinNoise).
#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/frame/BaseController.h"
#include "game/frame/EventManager.h"

namespace engine {
class VirtualCamera;
class PerlinNoise;
}  // namespace engine

namespace game {

class CameraManager : public BaseController {
public:
    // The live camera gets LivePriority, the other two IdlePriority.
    static constexpr int LivePriority = 11;
    static constexpr int IdlePriority = 10;

    void SelectGameplayCam();
    void SelectSuccessCam();
    void SelectFailCam();

    using BaseController::Init;
    // Points the three cameras at `target` and goes back to the gameplay camera.
    void Init(engine::Transform& target);

    float ShakeTimer() const { return _shakeTimer; }

    static void Describe(engine::TypeBuilder<CameraManager>& type);

protected:
    void AddListeners(EventListeners& listeners) override;
    void Update() override;

private:
    void ShakeCamera(const ShakeCameraData& eventData);
    void Select(const engine::Ref<engine::VirtualCamera>& live);
    engine::VirtualCamera& Camera(const engine::Ref<engine::VirtualCamera>& camera, const char* field) const;
    // The gameplay camera's noise, fetched anew at each use.
    engine::PerlinNoise& FetchNoise();

    engine::Ref<engine::VirtualCamera> _gameplayCam;
    engine::Ref<engine::VirtualCamera> _successCam;
    engine::Ref<engine::VirtualCamera> _failCam;
    float _shakeTimer = 0;
    engine::Ref<engine::PerlinNoise> _cameraNoise;
};

}  // namespace game
