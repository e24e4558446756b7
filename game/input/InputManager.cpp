/*
 * Turns finger reports into raises on the game's input channels, through three listeners that stay
 * registered from OnEnable to OnDisable. A press opens an entry in _fingerDownData with its start
 * time, and that entry is the touch's one pending chance to select an entity. Moving too far,
 * reaching the hold time or lifting the finger removes it, while drags go on being raised for as
 * long as updates arrive.
 */
#include "game/input/InputManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/input/Fingers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/frame/EventManager.h"
#include "game/windmills/Entity.h"

namespace game {

// The listeners capture this, so the tokens have to be kept: OnDisable needs them to take the
// listeners off again.
void InputManager::OnEnable() {
    auto& fingers = GetWorld().Get<engine::Fingers>();
    _downToken = fingers.AddDownListener([this](const engine::Finger& f) { OnFingerDown(f); });
    _updateToken = fingers.AddUpdateListener([this](const engine::Finger& f) { OnFingerUpdate(f); });
    _upToken = fingers.AddUpListener([this](const engine::Finger& f) { OnFingerUp(f); });
}

void InputManager::OnDisable() {
    auto& fingers = GetWorld().Get<engine::Fingers>();
    fingers.RemoveListener(_downToken);
    fingers.RemoveListener(_updateToken);
    fingers.RemoveListener(_upToken);
}

float InputManager::Now() const { return GetWorld().GetTime().TimeNow(); }

// Matches by the Finger object's address, not by its index, so a touch must be reported with the
// same object from down to up. The iterator is void after an insertion or erase in the table.
auto InputManager::Find(const engine::Finger& finger)
    -> std::vector<std::pair<const engine::Finger*, FingerDownData>>::iterator {
    return std::find_if(_fingerDownData.begin(), _fingerDownData.end(),
                        [&finger](const auto& entry) { return entry.first == &finger; });
}

void InputManager::OnFingerDown(const engine::Finger& finger) {
    EventManager::DownInputEvent.Raise(DownInputData{finger.IsOverGui()});
    _fingerDownData.emplace_back(&finger, FingerDownData{Now()});
}

void InputManager::OnFingerUpdate(const engine::Finger& finger) {
    // Checked on each update, pending or not, which is why TrySelectEntity can use _camera without
    // a test of its own.
    engine::Camera* camera = _camera.Get();
    if (!camera) throw std::logic_error("InputManager on '" + GetGameObject().Name() + "' has no _camera");
    const engine::Ray ray = camera->ScreenPointToRay(finger.ScreenPosition());
    auto& physics = GetWorld().Get<engine::Physics>();
    // A miss leaves the zero vector: a finger over the sky drags towards the origin.
    const engine::RaycastHit groundHit =
        physics.Raycast(ray, GroundRayLength, _groundLayer).value_or(engine::RaycastHit{});

    // Distance is tested before time, so a finger that passes both limits in one update selects
    // nothing. With a hold time of 0.3 and a threshold of 10, an update at 0.35 s and distance 12
    // drops the entry, while distance 10 still tries to select.
    if (auto entry = Find(finger); entry != _fingerDownData.end()) {
        if (finger.ScaledDistance() > _entityHoldMoveThreshold) {
            _fingerDownData.erase(entry);
        } else if (Now() - entry->second.DownTime >= _entitySelectHoldTime) {
            _fingerDownData.erase(entry);  // one chance per touch, found or not
            TrySelectEntity(finger);
        }
    }

    EventManager::DragInputEvent.Raise(DragInputData{groundHit.point, finger.Index()});
}

// Casts its own ray against the entity layer. The Entity is looked up on the rigidbody's object,
// so a hit without a rigidbody, a body without an Entity, or an entity already being held ends the
// try without an event.
void InputManager::TrySelectEntity(const engine::Finger& finger) const {
    const engine::Ray ray = _camera->ScreenPointToRay(finger.ScreenPosition());
    auto hit = GetWorld().Get<engine::Physics>().Raycast(ray, EntityRayLength, _entityLayer);
    if (!hit || !hit->rigidbody) return;
    Entity* entity = hit->rigidbody->GetGameObject().GetComponent<Entity>();
    if (entity && !entity->IsHolding()) EventManager::EntityHoldInputEvent.Raise(*entity);
}

// A finger that moved away or used its hold chance has no entry left by now, hence the test before
// erasing.
void InputManager::OnFingerUp(const engine::Finger& finger) {
    EventManager::UpInputEvent.Raise(UpInputData{finger.IsOverGui(), finger.Index()});
    if (auto entry = Find(finger); entry != _fingerDownData.end()) _fingerDownData.erase(entry);
}

void InputManager::Describe(engine::TypeBuilder<InputManager>& type) {
    type.Base<engine::Behaviour>()
        .Component()
        .Field("_camera", &InputManager::_camera)
        .Required()
        .Field("_groundLayer", &InputManager::_groundLayer)
        .Field("_entityLayer", &InputManager::_entityLayer)
        .Field("_entitySelectHoldTime", &InputManager::_entitySelectHoldTime)
        .Field("_entityHoldMoveThreshold", &InputManager::_entityHoldMoveThreshold);
}

}  // namespace game
