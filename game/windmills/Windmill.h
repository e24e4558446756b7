// Windmill: the game's piece. It stands on a WindmillPoint and, while some station still
// takes electricity, a routine adds ElectricProduction to the station being filled once
// per charge interval (1 / production speed). The speed grows by a fixed factor per level
// and by another while a finger is down on the game view (the tap speed-up). Restored
// from the save, a windmill first makes up for the time the game was closed. Dropped,
// it moves to the nearest touched point (swapping with a windmill standing there) or
// glides back to its own; dropped on a windmill of its level, the two merge.
//
// All settings are the current level's WindmillSettings, read when used.
//
// Depends on: Entity, WindmillPoint, LevelController (GetCharger, WindmillSettings),
// Charger, WindmillSaveData, Extension (TotalSeconds), EventManager, engine/effects
// (Rotator), engine/animation (Animator), engine/tween (Tweens).
#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "game/persistence/WindmillSaveData.h"
#include "game/windmills/Entity.h"

namespace engine {
class Animator;
class GameObject;
class Rotator;
class Template;
class Transform;
}  // namespace engine

namespace game {

class Charger;
class WindmillPoint;
class WindmillSettings;
struct DownInputData;
struct UpInputData;

class Windmill : public Entity {
public:
    // Animation parameter ids, computed once.
    static const int Add;
    static const int Merge;
    // A bool: the windmill is held (its look lifts it off the board while it is).
    static const int Held;

    std::int32_t Id() const { return _id; }
    double LastGenerationTime() const { return _lastGenerationTime; }
    float ProductionSpeed() const { return _productionSpeed; }
    float NormalProductionSpeed() const { return _normalProductionSpeed; }
    bool IsGenerating() const { return _isGenerating; }
    bool IsSpedUpByTap() const { return _isSpedUpByTap; }
    float NextChargeTime() const { return _nextChargeTime; }
    Charger* CurrentCharger() const;

    void Init() override;
    void OnDrag(glm::vec3 worldPosition) override;
    void OnHold() override;
    void OnUp() override;
    void OnContactEnter(engine::Collider& other) override;
    void OnContactExit(engine::Collider& other) override;
    void MergeLevelUp() override;
    void SetLevel(std::int32_t level) override;

    void LoadData(const WindmillSaveData& windmillSaveData);
    // The steps missed since the last one (the game was closed, or paused with its clocks
    // stopped), poured into the stations at once; the time they stand for is used up.
    void ChargeForIdleTime();
    void SetId(std::int32_t id) { _id = id; }
    void SpeedUp();
    void SpeedReset();
    // Glides onto its parent (the point it stands on).
    void MoveToParent();
    void StartGenerating();
    void StopGenerating();
    // A rising indicator of the gain; the authored "Merge" clip calls it at its end.
    void ShowGainIndicator();

    static void Describe(engine::TypeBuilder<Windmill>& type);
    // How many level looks (_windmillLevelObjects) the template's root windmill has; 0
    // without one.
    static std::size_t LevelLooksOf(const engine::Template& windmill);

protected:
    void AddListeners(EventListeners& listeners) override;

private:
    const WindmillSettings& Settings() const;
    float Now() const;
    double UtcSeconds() const;
    void SetProductionSpeed(float productionSpeed);
    // The charger chain moves on when the current station is full (or none was kept).
    void RefreshCharger();
    void OnFullChargerLostCharge();
    void ShowHeld(bool held);
    void OnDownInput(const DownInputData& downInputData);
    void OnUpInput(const UpInputData& upInputData);
    engine::Routine GenerateElectricity();
    WindmillPoint* NearestTouchedPoint() const;
    WindmillPoint* OwnPoint() const;

    engine::PooledVector<engine::Ref<engine::GameObject>> _windmillLevelObjects;
    engine::PooledVector<engine::Ref<engine::Rotator>> _windmillPropellerRotations;
    engine::Ref<engine::Transform> _gainTextParent;
    engine::Ref<engine::Animator> _windmillAnimator;
    std::int32_t _id = 0;
    float _productionSpeed = 0;
    engine::Ref<Charger> _charger;
    bool _isGenerating = false;
    std::vector<engine::Ref<WindmillPoint>> _windmillPoints;
    engine::RoutineHandle _generateRoutine;
    double _lastGenerationTime = 0;
    std::vector<glm::vec3> _initialPropellerRotationVectors;
    bool _isSpedUpByTap = false;
    float _normalProductionSpeed = 0;
    float _spedUpProductionSpeed = 0;
    float _nextChargeTime = 0;
};

}  // namespace game
