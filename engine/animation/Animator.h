// Animator: plays an AnimatorController on its object. Parameters and states are
// addressed by ids computed once from their names (StringToHash).
//
// When it runs: every frame in the world's Animation phase (after Update, routines and
// tweens, before LateUpdate), each enabled animator, in the order they were enabled,
// takes at most one transition, advances its state's clip by the frame's scaled duration
// (unscaled with unscaledTime), writes the sampled values and calls the clip's events
// that playback passed. A clip that has played to its end writes nothing more, so its
// last values stay until something else changes them; looping and parameter-posed clips
// write every frame.
//
// Curve targets are looked up by path when a state's clip is first sampled; a missing one
// is an error naming the clip and the path.
//
// Asking for a parameter or state the controller does not have is an error
// (std::invalid_argument naming the object, the controller and the name). An animator
// without a controller plays nothing and keeps any parameter it is given, so code can
// run before content gives it one.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatableProperties.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

template <class T>
class TypeBuilder;
class ValidationContext;

class Animator final : public Behaviour {
public:
    AnimatorControllerRef controller;
    float speed = 1;
    bool unscaledTime = false;

    static int StringToHash(std::string_view name);

    void SetTrigger(int id);
    void ResetTrigger(int id);
    bool IsTriggerSet(int id) const;
    void SetBool(int id, bool value);
    bool GetBool(int id) const;
    void SetFloat(int id, float value);
    // Moves the float towards `value` smoothly (a critically damped spring): it gets
    // there in roughly `dampTime` seconds, never overshoots, and more slowly for a larger
    // damping time. A damping time of 0 or less sets it at once.
    void SetFloat(int id, float value, float dampTime, float deltaTime);
    float GetFloat(int id) const;
    // By name, for callers that look a parameter up once per call.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
        SetFloat(StringToHash(name), value, dampTime, deltaTime);
    }

    // Switches to the state on the default layer now (no transition). Without a time it
    // leaves a state that is already playing where it is; with one it starts the clip at
    // that fraction of its duration.
    void Play(int stateId, std::optional<float> normalizedTime = std::nullopt);
    bool HasState(int stateId) const;
    // Whether the controller has a parameter of that id (of any type); without a
    // controller, whether one was set.
    bool HasParameter(int id) const;
    // 0 before the first state is entered.
    int CurrentStateId() const;
    bool IsInState(int stateId) const { return CurrentStateId() == stateId; }
    // Seconds played in the current state (not wrapped for looping clips).
    float CurrentStateTime() const { return _time; }

    // One step of the state machine and its clip; the Animation phase calls it.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Animator>& type);

    // For the rules of components whose code drives an animator (authored at `field`):
    // reports the parameter of that type, or the state, the animator's controller lacks,
    // which the animator refuses the first time the code sets or plays it. No animator, or
    // one without a controller (it keeps what is set), passes.
    static void RequireParameter(ValidationContext& v, std::string_view field, const Animator* animator, int id,
                                 AnimatorParameterType type);
    static void RequireState(ValidationContext& v, std::string_view field, const Animator* animator, int stateId);

private:
    struct Parameter {
        int id;
        AnimatorParameterType type;
        float value;  // a bool or a set trigger is 1
        float velocity;
    };
    struct Condition {
        int parameterId;
        const AnimatorCondition* authored;
    };
    struct Transition {
        std::optional<std::size_t> from;  // none: any state
        std::size_t to;
        std::vector<Condition> conditions;
        bool afterClip;
    };
    // What a frame reads of the state and its clip, kept beside the ids so that a playing
    // animator does not go through the controller and the clip's curves every frame.
    struct State {
        int id;
        const AnimatorState* authored;
        int timeParameterId;
        const AnimationClip* clip;
        float speed;
        float duration;
        bool loop;
        bool hasEvents;
    };
    // The controller turned into ids, built on first use after `controller` changes.
    struct Runtime {
        const AnimatorController* controller = nullptr;
        std::vector<Parameter> parameters;
        std::vector<State> states;
        std::vector<Transition> transitions;
        std::optional<std::size_t> current;
    };
    struct Binding {
        Ref<Object> target;
        const AnimationCurve* curve;
        const AnimatableProperties::Binding* property;  // component curves
        int propertyId;                                 // material curves
    };

    Runtime& Bound();
    const Runtime& Bound() const { return const_cast<Animator*>(this)->Bound(); }
    Parameter& Require(int id, AnimatorParameterType type);
    const Parameter& Require(int id, AnimatorParameterType type) const {
        return const_cast<Animator*>(this)->Require(id, type);
    }
    std::optional<std::size_t> FindState(int id) const;
    std::string Where() const;
    bool Holds(const Condition& condition);
    bool TakeTransition();
    bool ClipEnded() const;
    void Enter(std::size_t state, float time);
    void BindCurves();
    void Sample(float clipTime);
    void Apply(const Binding& binding, float clipTime);
    void FireEvents(float from, float to);
    void Call(const AnimationEvent& event, const AnimationClip& clip);

    bool Resting() const;
    void RestIfIdle();

    // What a frame reads first comes first, together, so that an animator at rest costs the
    // Animation phase a cache line or two.
    int _entries = 0;  // counts state entries, so an event can tell that it changed the state
    float _time = 0;
    // Transitions depend only on the parameters, the state and whether its clip has ended:
    // once none could be taken, none is looked for again until one of those changes.
    struct Unchanged {
        std::uint32_t parameterChanges = 0;
        int entries = -1;
        bool clipEnded = false;
        bool operator==(const Unchanged&) const = default;
    };
    std::uint32_t _parameterChanges = 0;
    Unchanged _noTransitionSince;
    // At rest: the state writes nothing (no clip, or a clip without events that has written
    // its last values) and no transition can be taken, so a step only counts its time, until
    // the controller, a parameter or the state changes, or the clip's end is crossed back.
    struct Rest {
        const AnimatorController* controller = nullptr;
        float stateSpeed = 0;
        float duration = 0;
        bool hasClip = false;
        bool on = false;
    };
    Rest _rest;
    bool _fresh = false;     // just entered: events at the start time fire too
    bool _finished = false;  // a non-looping clip has written its last values
    bool _needsBinding = false;
    int _playedWithoutController = 0;
    Runtime _runtime;
    std::vector<Binding> _bindings;
};

}  // namespace engine
