/*
 * Switches between three virtual cameras by priority and shakes the gameplay one. Init aims the
 * cameras at a target and puts the gameplay camera live; after that, level events select the
 * camera. A shake event turns up the noise, sets a timer and wakes Update, which counts down,
 * turns the noise off and goes back to sleep. A missing camera or noise component throws with the
 * name of what is lacking.
 */
#include "game/feedback/CameraManager.h"

#include <stdexcept>
#include <string>

#include "engine/cameras/PerlinNoise.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/content/Prototype.h"
#include "engine/content/ValidationContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/frame/EventManager.h"

namespace game {

void CameraManager::Describe(engine::TypeBuilder<CameraManager>& type) {
    type.Base<BaseController>()
        .Component()
        .Field("_gameplayCam", &CameraManager::_gameplayCam)
        .Required()
        .Field("_successCam", &CameraManager::_successCam)
        .Required()
        .Field("_failCam", &CameraManager::_failCam)
        .Required()
        .Validate([](const CameraManager& c, engine::ValidationContext& v) {
            // A camera shake turns up the noise beside the gameplay camera.
            const engine::Prototype* objects = v.Objects();
            const int camera = v.ObjectOf(c._gameplayCam);
            // FetchNoise throws on the same lack, but not before the first shake; this reports it
            // at validation.
            if (objects && camera >= 0 && !objects->ComponentOn<engine::PerlinNoise>(camera))
                v.Error("_gameplayCam", "'" + objects->objects[static_cast<std::size_t>(camera)].name +
                                            "' has no PerlinNoise, which a camera shake turns up");
        })
        .Method("SelectGameplayCam", &CameraManager::SelectGameplayCam)
        .Method("SelectSuccessCam", &CameraManager::SelectSuccessCam)
        .Method("SelectFailCam", &CameraManager::SelectFailCam);
}

void CameraManager::AddListeners(EventListeners& listeners) {
    BaseController::AddListeners(listeners);
    // Brings the view back from the success or fail camera when the next level has loaded.
    listeners.Add(EventManager::LevelLoadedEvent, &CameraManager::SelectGameplayCam);
    listeners.Add(EventManager::LevelSuccessEvent, &CameraManager::SelectSuccessCam);
    listeners.Add(EventManager::LevelFailEvent, &CameraManager::SelectFailCam);
    listeners.Add(EventManager::ShakeCameraEvent, &CameraManager::ShakeCamera);
}

engine::VirtualCamera& CameraManager::Camera(const engine::Ref<engine::VirtualCamera>& camera,
                                             const char* field) const {
    engine::VirtualCamera* found = camera.Get();
    if (!found) throw std::logic_error("CameraManager on '" + GetGameObject().Name() + "' has no " + field);
    return *found;
}

// Compares addresses, not targets, so the argument must be one of the three members itself: a copy
// of a Ref would match none and leave the cameras idle. Each priority is written on every call, so
// the camera that was live before is always lowered.
void CameraManager::Select(const engine::Ref<engine::VirtualCamera>& live) {
    Camera(_gameplayCam, "_gameplayCam").priority = &live == &_gameplayCam ? LivePriority : IdlePriority;
    Camera(_successCam, "_successCam").priority = &live == &_successCam ? LivePriority : IdlePriority;
    Camera(_failCam, "_failCam").priority = &live == &_failCam ? LivePriority : IdlePriority;
}

void CameraManager::SelectGameplayCam() { Select(_gameplayCam); }
void CameraManager::SelectSuccessCam() { Select(_successCam); }
void CameraManager::SelectFailCam() { Select(_failCam); }

void CameraManager::Init(engine::Transform& target) {
    // The list is built before the loop runs, so a missing camera throws before any of them has
    // been changed.
    for (engine::VirtualCamera* camera :
         {&Camera(_successCam, "_successCam"), &Camera(_gameplayCam, "_gameplayCam"), &Camera(_failCam, "_failCam")}) {
        camera->follow = &target;
        camera->lookAt = &target;
    }
    SelectGameplayCam();
}

engine::PerlinNoise& CameraManager::FetchNoise() {
    engine::PerlinNoise* noise = Camera(_gameplayCam, "_gameplayCam").Noise();
    if (!noise)
        throw std::logic_error("CameraManager: the gameplay camera '" + _gameplayCam->GetGameObject().Name() +
                               "' has no PerlinNoise");
    _cameraNoise = noise;
    return *noise;
}

void CameraManager::ShakeCamera(const ShakeCameraData& eventData) {
    // A new request simply replaces a running shake.
    FetchNoise().amplitudeGain = eventData.Intensity;
    _shakeTimer = eventData.Time;
    // Needed because Update puts itself to sleep between shakes; without it the timer would not
    // run down and the noise would stay on.
    WakeUpdates();
}

void CameraManager::Update() {
    // Nothing to count down until the next shake.
    if (!(_shakeTimer > 0)) {
        // Reached one update after the noise was turned off, or on the first update if no shake
        // was requested.
        SleepUpdates();
        return;
    }
    // The frame's real duration: the scaled one divided by the time scale, which would
    // be 0 / 0 while the game is paused.
    _shakeTimer -= GetWorld().GetTime().UnscaledDeltaTime();
    // With a time of 0.05 and frames of 0.02 the timer goes to 0.03, 0.01 and -0.01, so the third
    // frame ends the shake. The noise is set to zero, not to an earlier value, so a gain authored
    // on the camera does not come back.
    if (!(_shakeTimer > 0)) FetchNoise().amplitudeGain = 0;
}

}  // namespace game
