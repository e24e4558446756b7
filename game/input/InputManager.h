// InputManager: the one component that reads touches. It turns the fingers' reports
// into the game's input channels: a finger went down, a touching finger points at this
// spot of the ground, a finger went up, and a finger held still has selected an entity.
// It gives the input no meaning of its own; windmills and the entity controller do.
//
// The hold rule: a touch selects at most once, at the first update at which it has been
// down for at least _entitySelectHoldTime seconds of game time, and only if it never
// strayed farther than _entityHoldMoveThreshold (scaled distance) from where it went down
// before. Within one update the hold is raised before that update's drag, so the picked
// entity follows the finger in the same frame.
//
// Depends on: engine/input (Fingers), engine/physics (ray casts), engine/render (Camera),
// EventManager, Entity (IsHolding).
#pragma once
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"

namespace engine {
class Finger;
}

namespace game {

class InputManager : public engine::Behaviour {
public:
    // Ray lengths, in world units.
    static constexpr float GroundRayLength = 200;
    static constexpr float EntityRayLength = 100;

    struct FingerDownData {
        // Game clock when the finger went down.
        float DownTime = 0;
    };

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(engine::TypeBuilder<InputManager>& type);

    // Authored settings, for code that builds the scene itself.
    void SetCamera(engine::Ref<engine::Camera> camera) { _camera = camera; }
    void SetLayers(engine::LayerMask ground, engine::LayerMask entity) {
        _groundLayer = ground;
        _entityLayer = entity;
    }
    void SetHoldRule(float selectHoldTime, float holdMoveThreshold) {
        _entitySelectHoldTime = selectHoldTime;
        _entityHoldMoveThreshold = holdMoveThreshold;
    }
    // Fingers that are down and may still select.
    std::size_t PendingFingerCount() const { return _fingerDownData.size(); }

private:
    void OnFingerDown(const engine::Finger& finger);
    void OnFingerUpdate(const engine::Finger& finger);
    void OnFingerUp(const engine::Finger& finger);
    void TrySelectEntity(const engine::Finger& finger) const;
    float Now() const;
    // The entry of a finger, or end() of the table.
    std::vector<std::pair<const engine::Finger*, FingerDownData>>::iterator Find(const engine::Finger& finger);

    engine::Ref<engine::Camera> _camera;
    engine::LayerMask _groundLayer;
    engine::LayerMask _entityLayer;
    float _entitySelectHoldTime = 0;
    float _entityHoldMoveThreshold = 0;
    // A few fingers at most: a flat table, searched in order.
    std::vector<std::pair<const engine::Finger*, FingerDownData>> _fingerDownData;

    int _downToken = 0;
    int _updateToken = 0;
    int _upToken = 0;
};

}  // namespace game
