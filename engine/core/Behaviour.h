// Behaviour: a component with an enabled flag and lifecycle hooks.
//
// Hooks, as the world delivers them (see engine/README.md for the frame order):
//   Awake            once, when created (or when its object first becomes active)
//   OnEnable         each time it becomes enabled and active in the hierarchy
//   Start            once, at the start of the first frame in which it is enabled
//   Update           every frame while enabled
//   LateUpdate       every frame while enabled, after routines and tweens
//   OnDisable        each time it stops being enabled or active (and before destruction)
//   OnDestroy        once, when destroyed (only if Awake ran)
//   OnApplicationPause(paused), OnApplicationQuit
//   OnTriggerEnter(other), OnTriggerExit(other): trigger contacts of the object's colliders
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;

class Behaviour : public Component {
public:
    Behaviour() : Component(BehaviourKind{}) {}
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, awake and its object active in the hierarchy: it receives per-frame hooks.
    bool IsActiveAndEnabled() const { return _live; }
    // Awake has run and OnDestroy has not: the behaviour may receive hooks such as
    // trigger contacts, even while disabled.
    bool IsAwake() const { return _awoken; }

    // Starts a resumable routine owned by this behaviour. It runs at once up to its
    // first wait. It ends when this behaviour is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A behaviour that leaves Update or LateUpdate to these is not called for it again
    // (the world notes it at the first call): overrides must not call them.
    virtual void Update() { _idleUpdate = true; }
    virtual void LateUpdate() { _idleLateUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}

protected:
    // For a behaviour whose Update has nothing to do until one of its own methods gives it
    // work again: asleep, the frame passes it over without touching it. Woken during the
    // Update pass, it is still called in that pass when its turn has not come yet.
    void SleepUpdates();
    void WakeUpdates();
    bool UpdatesAsleep() const { return _updatesAsleep; }

    // For bases whose work must bracket every enabled span, whatever their subclasses
    // override in OnEnable and OnDisable (the game's event listeners): the first runs
    // right before each OnEnable, the second right before each OnDisable.
    virtual void BeforeOnEnable() {}
    virtual void BeforeOnDisable() {}

private:
    friend class World;
    friend class RoutineScheduler;
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false;
    bool _started = false;
    bool _startQueued = false;
    bool _idleUpdate = false;
    bool _idleLateUpdate = false;
    bool _updatesAsleep = false;
    std::int32_t _updateIndex = -1;
    std::vector<RoutineHandle> _routines;
};

}  // namespace engine
