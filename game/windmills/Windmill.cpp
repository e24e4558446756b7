/*
 * Pours electricity into one charger at a time and handles the windmill being held, dropped and
 * merged. Init prepares speed, level and propeller rates, and must run before StartGenerating,
 * which scales those rates and starts the routine. The routine waits for _nextChargeTime, charges
 * the current station and asks the level controller for another once it is full. Speed changes and
 * merges stop and restart it, so the propellers follow the new speed. Contacts gathered on the
 * board tell OnUp which point to take. Idle credit runs on the UTC clock through
 * _lastGenerationTime, the wait between charges on the world's clock.
 */
#include "game/windmills/Windmill.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <glm/geometric.hpp>

#include "engine/animation/Animator.h"
#include "engine/content/Template.h"
#include "engine/content/ValidationContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/effects/Rotator.h"
#include "engine/tween/Tweens.h"
#include "game/charging/Charger.h"
#include "game/frame/EventManager.h"
#include "game/frame/FeedbackEvents.h"
#include "game/levels/LevelController.h"
#include "game/levels/WindmillSettings.h"
#include "game/util/Extension.h"
#include "game/windmills/WindmillPoint.h"

namespace game {

const int Windmill::Add = engine::Animator::StringToHash("Add");
const int Windmill::Merge = engine::Animator::StringToHash("Merge");
const int Windmill::Held = engine::Animator::StringToHash("Held");

const WindmillSettings& Windmill::Settings() const { return _levelController->WindmillSettings(); }

Charger* Windmill::CurrentCharger() const { return _charger.Get(); }

float Windmill::Now() const { return GetWorld().GetTime().TimeNow(); }

// Kept in double: near 1.7 billion seconds a float moves in steps of 128, too coarse to measure
// charge intervals.
double Windmill::UtcSeconds() const { return Extension::TotalSeconds(GetWorld().GetTime().UtcNow()); }

// The input handlers look only at whether the finger is over the GUI, not at which windmill it
// touches, so one press speeds up each listening windmill.
void Windmill::AddListeners(EventListeners& listeners) {
    Entity::AddListeners(listeners);
    listeners.Add(EventManager::DownInputEvent, &Windmill::OnDownInput);
    listeners.Add(EventManager::UpInputEvent, &Windmill::OnUpInput);
    listeners.Add(EventManager::FullChargerLostChargeEvent, &Windmill::OnFullChargerLostCharge);
}

// --- creation and restore ----------------------------------------------------

void Windmill::Init() {
    Entity::Init();
    const WindmillSettings& settings = Settings();
    _entityMaxLevel = settings.MaxLevel;
    SetProductionSpeed(settings.InitialProductionSpeed);
    SetLevel(1);
    _charger = _levelController->GetCharger();
    // Counted from now: a windmill saved before its first step must not be credited
    // idle production since 1970.
    _lastGenerationTime = UtcSeconds();

    // One angle serves all propellers of this windmill, so they keep their pose relative to each
    // other.
    const float angle = GetWorld().GetRandom().Range(0.0f, 360.0f);
    for (const engine::Ref<engine::Rotator>& spinner : _windmillPropellerRotations) {
        spinner->SwitchOn();
        spinner->GetTransform().Rotate({angle, 0, 0}, engine::Space::Self);
        // Stored at the same index as its propeller. StartGenerating multiplies this untouched
        // rate, so repeated starts do not compound the factor.
        _initialPropellerRotationVectors.push_back(spinner->rotationRate);
    }
    if (engine::Animator* animator = _windmillAnimator.Get()) animator->SetTrigger(Add);
    // The first charge is due one full interval from now: a speed of 0.5 gives 2 seconds. The
    // speed must already be set, since it is the divisor.
    _nextChargeTime = Now() + 1 / _productionSpeed;
}

void Windmill::LoadData(const WindmillSaveData& windmillSaveData) {
    _id = windmillSaveData.Id;
    const std::int32_t maxLevel = Settings().MaxLevel;
    const std::int32_t level = Settings().ClampLevel(windmillSaveData.Level);
    if (level != windmillSaveData.Level) {
        // An edited save, or content changed since.
        engine::Log::Warning("Windmill on point " + std::to_string(_id) + ": the saved level " +
                             std::to_string(windmillSaveData.Level) + " is outside 1.." + std::to_string(maxLevel) +
                             "; restored at level " + std::to_string(level));
    }
    SetLevel(level);
    // From the level's settings, not the speed it has now: a second restore of the same
    // windmill (a live reload, a restart) must not compound it.
    float speed = Settings().InitialProductionSpeed;
    // Level 1 keeps the initial speed and each further level multiplies once. With 0.5 and a
    // multiplier of 1.2, level 3 gets 0.5 * 1.2 * 1.2 = 0.72.
    for (std::int32_t i = 1; i < level; ++i) speed *= Settings().ProductionSpeedMultiplierPerLevel;
    SetProductionSpeed(speed);
    // ChargeForIdleTime reads both the speed and this time, so it has to follow them. Called
    // earlier, it would credit the time since Init at the wrong rate.
    _lastGenerationTime = windmillSaveData.LastGenerationTime;
    ChargeForIdleTime();
    _nextChargeTime = Now() + 1 / _productionSpeed;
}

// The steps the windmill would have made while the game was away, poured station by
// station: the cost grows with the stations, not with the time away or their capacities
// (step by step, ten years took seconds, and a station beyond float's whole numbers never
// filled). A wall clock moved back gives a negative time away: nothing.
void Windmill::ChargeForIdleTime() {
    const double elapsed = UtcSeconds() - _lastGenerationTime;
    const double interval = static_cast<double>(1 / _productionSpeed);
    const double production = Settings().ElectricProduction;
    // Written as negated comparisons so that a NaN also ends here. Production must be above zero
    // because it divides the room below.
    if (!(elapsed >= interval) || !(production > 0)) return;
    // Whole steps only. At speed 0.5 the interval is 2 seconds, so 25 seconds away give 12 steps
    // and use up 24 seconds; the last second stays uncredited in _lastGenerationTime.
    double steps = std::floor(elapsed / interval);
    // Used up whether or not a station took it all: a resume or a save that follows
    // must not credit the same time again.
    _lastGenerationTime += steps * interval;
    RefreshCharger();
    while (_charger && steps >= 1) {
        const double room = static_cast<double>(_charger->ChargeCapacity()) - _charger->ChargedAmount();
        // The steps this station needs, rounded up: room for 25 at 10 a step takes 3, leaving 9 of
        // 12 for the next station. At least one step is taken even when no room is left, so the
        // loop must come to an end.
        const double taken = std::min(steps, std::max(1.0, std::ceil(room / production)));
        _charger->ChargeCharger(static_cast<float>(taken * production));
        // When no further station is available this becomes null, which ends the loop and lets the
        // remaining steps lapse.
        if (_charger->IsReachedCapacity()) _charger = _levelController->GetCharger();
        steps -= taken;
    }
}

// Sets the current, normal and tap speeds together, so SpeedUp and SpeedReset only switch between
// stored values. With 0.5 and a tap multiplier of 2 they become 0.5, 0.5 and 1. The current speed
// is the normal one afterwards, whatever _isSpedUpByTap says.
void Windmill::SetProductionSpeed(float productionSpeed) {
    _productionSpeed = productionSpeed;
    _normalProductionSpeed = productionSpeed;
    _spedUpProductionSpeed = Settings().ProductionSpeedMultiplierOnTap * productionSpeed;
}

void Windmill::SetLevel(std::int32_t level) {
    Entity::SetLevel(level);
    for (const engine::Ref<engine::GameObject>& visual : _windmillLevelObjects)
        if (visual) visual->SetActive(false);
    // Levels count from 1 and the looks from 0. The other looks are already hidden here, so a
    // level without a look throws with none showing. Level 0 would wrap to a huge index, which the
    // checks refuse before it is used.
    const auto index = static_cast<std::size_t>(level - 1);
    if (level < 1 || index >= _windmillLevelObjects.size() || !_windmillLevelObjects[index])
        throw std::out_of_range("Windmill '" + GetGameObject().Name() + "' has no level visual for level " +
                                std::to_string(level) + " (_windmillLevelObjects holds " +
                                std::to_string(_windmillLevelObjects.size()) + ")");
    _windmillLevelObjects[index]->SetActive(true);
}

// --- production ----------------------------------------------------------------

void Windmill::RefreshCharger() {
    // _charger can still be null after this, when the controller has no station to give, so
    // callers test it again.
    if (!_charger || _charger->IsReachedCapacity()) _charger = _levelController->GetCharger();
}

void Windmill::StartGenerating() {
    // A running windmill leaves before the propeller rates are set. That is why a caller that has
    // changed the speed calls StopGenerating first.
    if (_isGenerating) return;
    // Others may have filled the kept station meanwhile; the chain goes on with the next.
    RefreshCharger();
    // Without a station _isGenerating stays false, so a later call from OnFullChargerLostCharge
    // can still start production.
    if (!_charger) return;
    _isGenerating = true;
    // Two routines alive at once would both charge, so one still held by the handle is stopped
    // before its replacement starts.
    if (!_generateRoutine.IsNone()) StopRoutine(_generateRoutine);
    _generateRoutine = StartRoutine(GenerateElectricity());

    const WindmillSettings& settings = Settings();
    // Propeller speed relative to a fresh windmill. With an initial speed of 0.5, a level 2 speed
    // of 0.6 gives 1.2. If a tap doubles that speed and the rotation multiplier is 1.5, the factor
    // is 1.2 * 1.5 / 0.5 = 3.6.
    float factor = _productionSpeed;
    if (_isSpedUpByTap) factor *= settings.WindmillRotationSpeedMultiplierOnTap;
    factor /= settings.InitialProductionSpeed;
    for (std::size_t i = 0; i < _windmillPropellerRotations.size(); ++i)
        if (engine::Rotator* spinner = _windmillPropellerRotations[i].Get())
            spinner->rotationRate = _initialPropellerRotationVectors.at(i) * factor;
}

// Ends charging only: the propellers keep the rate they last had.
void Windmill::StopGenerating() {
    _isGenerating = false;
    if (!_generateRoutine.IsNone()) StopRoutine(_generateRoutine);
    // A charge still to come keeps its time, so stopping and restarting neither delays nor repeats
    // it, and a new speed counts from the charge after it. A time already past moves one interval
    // ahead: stopped at 10.5 with speed 0.5, the next is due at 12.5.
    if (Now() >= _nextChargeTime) _nextChargeTime = Now() + 1 / _productionSpeed;
}

engine::Routine Windmill::GenerateElectricity() {
    while (true) {
        RefreshCharger();
        if (!_charger) {
            // Besides ending the routine, this clears _isGenerating; left set, it would make later
            // calls to StartGenerating return at once.
            StopGenerating();
            co_return;
        }
        // Waits for what is left of the interval, not a whole one, because the routine may have
        // been restarted halfway through.
        co_await engine::Wait{_nextChargeTime - Now()};
        // Counted from the moment of waking, not from the time that was due, so late frames are
        // not caught up. Due at 12 but woken at 12.1, with an interval of 2, the next charge comes
        // at 14.1.
        _nextChargeTime = Now() + 1 / _productionSpeed;
        // Other windmills may have filled the station during the wait.
        RefreshCharger();
        if (Charger* charger = _charger.Get()) {
            charger->ChargeCharger(Settings().ElectricProduction);
            if (charger->IsReachedCapacity()) _charger = _levelController->GetCharger();
        }
        // Stamped even when no station took the step, so idle credit starts from here and does not
        // count this interval again.
        _lastGenerationTime = UtcSeconds();
    }
}

void Windmill::SpeedUp() {
    if (_isSpedUpByTap) return;
    // Flag and speed are both set before the restart, since StartGenerating reads them for the
    // propeller factor.
    _isSpedUpByTap = true;
    _productionSpeed = _spedUpProductionSpeed;
    StopGenerating();
    StartGenerating();
}

void Windmill::SpeedReset() {
    if (!_isSpedUpByTap) return;
    _isSpedUpByTap = false;
    // Taken from the stored value, not divided back from the raised speed, so repeated taps add no
    // rounding error.
    _productionSpeed = _normalProductionSpeed;
    StopGenerating();
    StartGenerating();
}

void Windmill::OnDownInput(const DownInputData& downInputData) {
    if (!downInputData.IsOverGUI) SpeedUp();
}

void Windmill::OnUpInput(const UpInputData& upInputData) {
    if (!upInputData.IsOverGUI) SpeedReset();
}

void Windmill::OnFullChargerLostCharge() {
    // Only a windmill left without a station has to be woken. One that has a station carries on
    // and asks for another when that is full.
    if (_charger) return;
    _charger = _levelController->GetCharger();
    StartGenerating();
}

// --- hold, drag and drop -------------------------------------------------------------

void Windmill::OnHold() {
    Entity::OnHold();
    StopGenerating();
    ShowHeld(true);
}

// The lift is the look's alone: a windmill whose controller has no "Held" stays down.
void Windmill::ShowHeld(bool held) {
    engine::Animator* animator = _windmillAnimator.Get();
    if (animator && animator->HasParameter(Held)) animator->SetBool(Held, held);
}

void Windmill::OnDrag(glm::vec3 worldPosition) {
    Entity::OnDrag(worldPosition);
    // Comes after the base call so that this material has the last word. It applies below the top
    // level, while a point is touched and no merge target is set.
    if (_level != _entityMaxLevel && !_mergeTarget && !_windmillPoints.empty()) SetMaterial(_cannotPlaceMaterial);
}

WindmillPoint* Windmill::NearestTouchedPoint() const {
    const glm::vec3 position = GetTransform().Position();
    WindmillPoint* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const engine::Ref<WindmillPoint>& ref : _windmillPoints) {
        WindmillPoint* point = ref.Get();
        // References to destroyed points come back null, and a point without a collider has no
        // position to measure from; both are passed over.
        if (!point || !point->Collider) continue;
        const glm::vec3 offset = position - point->Collider->GetTransform().Position();
        // The squared distance orders points just as the real one does and needs no root: an
        // offset of (3, 0, 4) gives 25 and beats (0, 0, 6) with 36.
        const float distance = glm::dot(offset, offset);
        if (distance < best) {  // strictly: of equal distances the earlier contact wins
            best = distance;
            nearest = point;
        }
    }
    return nearest;
}

WindmillPoint* Windmill::OwnPoint() const {
    // The search begins at the parent, so a windmill that hangs under no point has no point of its
    // own.
    engine::Transform* parent = GetTransform().Parent();
    return parent ? parent->GetGameObject().GetComponentInParent<WindmillPoint>() : nullptr;
}

void Windmill::OnUp() {
    ShowHeld(false);
    Entity::OnUp();
    // Read after Entity::OnUp. A windmill that has merged into another must neither claim a point
    // nor produce again.
    if (_isMergedToAnotherEntity) return;

    bool swapped = false;
    if (WindmillPoint* target = NearestTouchedPoint()) {
        // Fetched before any reparenting; afterwards the parent would already be the target.
        WindmillPoint* own = OwnPoint();
        Windmill* other = target->Windmill.Get();
        // Swapping needs a point to send the other windmill to. If A from point 1 lands on point 2
        // where B stands, B takes parent and id of point 1, then A those of point 2.
        if (other && other != this && own) {
            other->GetTransform().SetParent(&own->GetTransform(), true);
            other->MoveToParent();
            own->Windmill = other;
            other->_id = own->Id;
            swapped = true;
        } else if (own && own != target) {
            // Frees the point left behind; otherwise two points would refer to this windmill.
            own->Windmill = nullptr;
        }
        GetTransform().SetParent(&target->GetTransform(), true);
        target->Windmill = this;
        _id = target->Id;
    }
    // Raised once parents, links and ids agree, so listeners see the finished arrangement while
    // the glide is yet to start.
    if (swapped)
        FeedbackEvents::WindmillsSwappedEvent.Raise(*this);
    else
        FeedbackEvents::EntityDroppedEvent.Raise(*this);
    // The glide runs to the local origin of the current parent, so it must follow the reparenting.
    // With no point touched the parent is unchanged and the windmill returns to its place.
    MoveToParent();
    StartGenerating();
}

void Windmill::MoveToParent() {
    const WindmillSettings& settings = Settings();
    engine::Tweens::Current().LocalMove(GetTransform(), {0, 0, 0}, settings.MoveDuration).SetEase(settings.MoveEase);
}

void Windmill::OnContactEnter(engine::Collider& other) {
    Entity::OnContactEnter(other);
    WindmillPoint* point = WindmillPoint::PointOf(other);
    // Each point is listed once, in order of contact, and that order settles ties in
    // NearestTouchedPoint.
    if (point && std::find(_windmillPoints.begin(), _windmillPoints.end(), point) == _windmillPoints.end())
        _windmillPoints.emplace_back(point);
}

void Windmill::OnContactExit(engine::Collider& other) {
    Entity::OnContactExit(other);
    if (WindmillPoint* point = WindmillPoint::PointOf(other))
        std::erase_if(_windmillPoints, [point](const engine::Ref<WindmillPoint>& p) { return p.Get() == point; });
}

// --- merge -----------------------------------------------------------------------------

void Windmill::MergeLevelUp() {
    Entity::MergeLevelUp();
    // The current speed: a merge during a tap speed-up keeps the raised speed as normal.
    SetProductionSpeed(_productionSpeed * Settings().ProductionSpeedMultiplierPerLevel);
    StopGenerating();
    StartGenerating();
    if (engine::Animator* animator = _windmillAnimator.Get()) animator->SetTrigger(Merge);
    _levelController->NoteMerge(_level);
}

void Windmill::ShowGainIndicator() {
    const WindmillSettings& settings = Settings();
    engine::GameObject* indicator = settings.GainIndicatorTemplate.Instantiate(GetWorld(), _gainTextParent.Get());
    const glm::vec3 end =
        indicator->GetTransform().Position() + glm::vec3(0, 1, 0) * settings.GainIndicatorMoveDistance;
    // The tween's end holds a Ref, not the raw pointer, because the indicator may be destroyed
    // before the rise is over.
    engine::Ref<engine::GameObject> instance = indicator;
    engine::Tweens::Current()
        .Move(indicator->GetTransform(), end, settings.GainIndicatorMoveDuration)
        .SetEase(settings.GainIndicatorMoveEase)
        .OnComplete([instance] {
            if (engine::GameObject* object = instance.Get()) object->GetWorld().Destroy(*object);
        });
}

std::size_t Windmill::LevelLooksOf(const engine::Template& windmill) {
    const engine::Prototype& prototype = windmill.GetPrototype();
    if (prototype.roots.empty()) return 0;
    // Reads the prototype's sample, so nothing is instantiated. Only the components of the first
    // root object are searched; a windmill on a child object is not counted.
    for (const auto& part : prototype.objects[static_cast<std::size_t>(prototype.roots.front())].components)
        if (auto* sample = dynamic_cast<const Windmill*>(part.sample.get()))
            return sample->_windmillLevelObjects.size();
    return 0;
}

// Authored content reaches members by these strings, as the "Merge" clip does with
// ShowGainIndicator, so a string must change together with the content that uses it.
void Windmill::Describe(engine::TypeBuilder<Windmill>& type) {
    type.Base<Entity>()
        .Component()
        .Field("_windmillLevelObjects", &Windmill::_windmillLevelObjects)
        .Field("_windmillPropellerRotations", &Windmill::_windmillPropellerRotations)
        .Field("_gainTextParent", &Windmill::_gainTextParent)
        .Field("_windmillAnimator", &Windmill::_windmillAnimator)
        .Validate([](const Windmill& w, engine::ValidationContext& v) {
            // The windmill pops on these when it is placed and when it merges.
            const engine::Animator* animator = v.Resolve(w._windmillAnimator);
            // Held is not demanded here because ShowHeld checks for it at run time.
            for (int trigger : {Add, Merge})
                engine::Animator::RequireParameter(v, "_windmillAnimator", animator, trigger,
                                                   engine::AnimatorParameterType::Trigger);
        })
        .Method("ShowGainIndicator", &Windmill::ShowGainIndicator)
        .Method("MoveToParent", &Windmill::MoveToParent)
        .Method("StartGenerating", &Windmill::StartGenerating)
        .Method("StopGenerating", &Windmill::StopGenerating)
        .Method("SpeedUp", &Windmill::SpeedUp)
        .Method("SpeedReset", &Windmill::SpeedReset);
}

}  // namespace game
