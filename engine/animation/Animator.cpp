/*
 * Plays a controller's states on an object: Bound turns the controller into a hashed run-time
 * copy, and each Advance takes at most one transition, moves the time, samples the clip and fires
 * the events passed. Enter starts a state, whether by Play, by a transition or as the default. Two
 * counters, of parameter writes and of state entries, tell the rest of the code what has changed,
 * so that an idle animator can skip its steps. The last part checks the same bindings against a
 * file's own objects, before the game runs.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/animation/AnimatableProperties.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/content/AssetRef.h"
#include "engine/content/Prototype.h"
#include "engine/content/ValidationContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/NameHash.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// A critically damped spring towards the target: smooth, no overshoot, and slower for a
// longer damping time (the usual "smooth damp" of game code).
float SmoothDamp(float current, float target, float& velocity, float dampTime, float deltaTime) {
    // No damping time means a jump to the target, and it also keeps the division below from
    // dividing by zero.
    if (dampTime <= 0) {
        velocity = 0;
        return target;
    }
    if (deltaTime <= 0) return current;
    float omega = 2 / dampTime;
    float x = omega * deltaTime;
    // A cheap approximation of exp(-x). From 0 towards 1 at rest, with dampTime 1 and deltaTime
    // 0.5, x is 1 and decay is 1 / 2.715 = 0.368; temp is -1, so the output is 1 - 2 * 0.368 =
    // 0.263 and the velocity becomes 0.737.
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step has reached or passed the target from either side. The value then lands
    // on it and the velocity is dropped, so that it does not swing past at the next call.
    if ((target - current > 0) == (output > target)) {
        velocity = 0;
        return target;
    }
    return output;
}

}  // namespace

// The same hash that Bound gives to parameter and state names, so callers can compute an id once
// and keep it.
int Animator::StringToHash(std::string_view name) { return HashName(name); }

// --- binding the controller ------------------------------------------------

Animator::Runtime& Animator::Bound() {
    // Everything that needs the run-time copy comes through here, so a controller swapped in the
    // field is noticed at the next use. With no controller both pointers are null and the copy
    // just holds loose parameters.
    if (_runtime.controller == controller.get()) return _runtime;
    Runtime r;
    r.controller = controller.get();
    if (const AnimatorController* c = r.controller) {
        // The new copy is built in a local, so if this throws, the old one stays in place and the
        // next use tries again.
        c->Validate();
        for (const AnimatorParameter& p : c->parameters) {
            // Bools are kept as 1 or 0 in the same float as the other types, and a trigger starts
            // unset.
            float value = p.type == AnimatorParameterType::Float  ? p.defaultFloat
                          : p.type == AnimatorParameterType::Bool ? (p.defaultBool ? 1.0f : 0.0f)
                                                                  : 0.0f;
            r.parameters.push_back({HashName(p.name), p.type, value, 0});
        }
        for (const AnimatorState& s : c->states) {
            const AnimationClip* clip = s.clip.get();
            // The copy keeps pointers to the authored states and conditions, so the controller
            // must stay alive and unchanged while it is bound.
            r.states.push_back({HashName(s.name), &s, s.timeParameter.empty() ? 0 : HashName(s.timeParameter), clip,
                                s.speed, clip ? clip->Duration() : 0, clip && clip->loop,
                                clip && !clip->events.empty()});
        }
        // FindState points into the states array, so the distance from its start is the index. The
        // name has to exist there.
        auto index = [&](const std::string& name) {
            return static_cast<std::size_t>(c->FindState(name) - c->states.data());
        };
        // Any-state transitions are tried first, each group in authored order.
        for (bool anyState : {true, false})
            for (const AnimatorTransition& t : c->transitions) {
                if (t.from.empty() != anyState) continue;
                Transition rt{anyState ? std::nullopt : std::optional(index(t.from)), index(t.to), {}, t.afterClip};
                for (const AnimatorCondition& cond : t.conditions)
                    rt.conditions.push_back({HashName(cond.parameter), &cond});
                r.transitions.push_back(std::move(rt));
            }
    }
    // Replaces the parameters too, so values set before the controller was assigned are lost, and
    // no state is current until the next Advance or Play.
    _runtime = std::move(r);
    ++_parameterChanges;  // back to the controller's defaults
    _bindings.clear();
    _time = 0;
    _fresh = _finished = false;
    return _runtime;
}

std::string Animator::Where() const {
    std::string where = "animator on '" + GetGameObject().Name() + "'";
    if (controller) where += " (controller '" + controller->name + "')";
    return where;
}

// Finds a parameter by id and checks its type. The reference points into a vector that a later
// call may grow or replace, so use it at once.
Animator::Parameter& Animator::Require(int id, AnimatorParameterType type) {
    Runtime& r = Bound();
    for (Parameter& p : r.parameters) {
        if (p.id != id) continue;
        if (p.type != type)
            throw std::invalid_argument(Where() + ": '" + NameOfHash(id) + "' is a " + ToString(p.type) + ", not a " +
                                        ToString(type));
        return p;
    }
    // With a controller, an unknown id is a mistake in the calling code. Without one, the first
    // use, even a read, creates the parameter at 0 and fixes its type: an id first used as a bool
    // cannot later be set as a float.
    if (r.controller)
        throw std::invalid_argument(Where() + ": no " + std::string(ToString(type)) + " '" + NameOfHash(id) + "'");
    // No controller yet: keep whatever the game sets.
    r.parameters.push_back({id, type, 0, 0});
    return r.parameters.back();
}

// --- parameters ------------------------------------------------------------

void Animator::SetTrigger(int id) {
    Require(id, AnimatorParameterType::Trigger).value = 1;
    // The count wakes a resting animator and makes TakeTransition search again. A setter that left
    // it out would go unnoticed until something else changed.
    ++_parameterChanges;
}
void Animator::ResetTrigger(int id) {
    Require(id, AnimatorParameterType::Trigger).value = 0;
    ++_parameterChanges;
}
bool Animator::IsTriggerSet(int id) const { return Require(id, AnimatorParameterType::Trigger).value != 0; }
void Animator::SetBool(int id, bool value) {
    Require(id, AnimatorParameterType::Bool).value = value ? 1.0f : 0.0f;
    ++_parameterChanges;
}
bool Animator::GetBool(int id) const { return Require(id, AnimatorParameterType::Bool).value != 0; }
float Animator::GetFloat(int id) const { return Require(id, AnimatorParameterType::Float).value; }

void Animator::SetFloat(int id, float value) {
    Parameter& p = Require(id, AnimatorParameterType::Float);
    p.value = value;
    // A direct set also stops the damped motion, so a later damped call starts from rest.
    p.velocity = 0;
    ++_parameterChanges;
}

void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    Parameter& p = Require(id, AnimatorParameterType::Float);
    // The velocity is kept in the parameter between calls, so each call moves the value on by one
    // deltaTime and has to be repeated until it arrives.
    p.value = SmoothDamp(p.value, value, p.velocity, dampTime, deltaTime);
    ++_parameterChanges;
}

// --- states ----------------------------------------------------------------

std::optional<std::size_t> Animator::FindState(int id) const {
    const Runtime& r = Bound();
    for (std::size_t i = 0; i < r.states.size(); ++i)
        if (r.states[i].id == id) return i;
    return std::nullopt;
}

bool Animator::HasState(int stateId) const { return FindState(stateId).has_value(); }

bool Animator::HasParameter(int id) const {
    const Runtime& r = Bound();
    return std::any_of(r.parameters.begin(), r.parameters.end(), [id](const Parameter& p) { return p.id == id; });
}

int Animator::CurrentStateId() const {
    const Runtime& r = Bound();
    // Without a controller this is the id last passed to Play. With one it is 0 until a state has
    // been entered.
    if (!r.controller) return _playedWithoutController;
    return r.current ? r.states[*r.current].id : 0;
}

void Animator::Play(int stateId, std::optional<float> normalizedTime) {
    Runtime& r = Bound();
    if (!r.controller) {
        // Only noted for CurrentStateId; a controller assigned later still begins in its default
        // state.
        _playedWithoutController = stateId;
        return;
    }
    std::optional<std::size_t> state = FindState(stateId);
    if (!state) throw std::invalid_argument(Where() + ": no state '" + NameOfHash(stateId) + "'");
    // An explicit time restarts the state even if it is already playing; without one, the current
    // state is left to run on. A clip of 2 seconds played at 0.25 starts at 0.5 seconds.
    if (normalizedTime) {
        const State& played = r.states[*state];
        Enter(*state, played.clip ? *normalizedTime * played.duration : 0);
    } else if (r.current != state) {
        Enter(*state, 0);
    }
}

void Animator::Enter(std::size_t state, float time) {
    _runtime.current = state;
    _time = time;
    // Marks that no step has been made in this state yet, so that an event placed exactly at the
    // start time fires too.
    _fresh = true;
    _finished = false;
    // Lets FireEvents and Advance see that a handler switched the state, even back to the same
    // one, and makes the transitions be searched again.
    ++_entries;
    _bindings.clear();
    _needsBinding = true;  // at the first sample, once the object's children surely exist
}

bool Animator::Holds(const Condition& c) {
    // There is no fallback for a missing parameter, so each condition must name one the controller
    // declares.
    const Parameter* p = nullptr;
    for (const Parameter& q : _runtime.parameters)
        if (q.id == c.parameterId) p = &q;
    switch (c.authored->mode) {
        case ConditionMode::If:
            return p->value != 0;
        case ConditionMode::IfNot:
            return p->value == 0;
        // Strict, as is Less: with a threshold of 0.5, a value of exactly 0.5 satisfies neither.
        case ConditionMode::Greater:
            return p->value > c.authored->threshold;
        case ConditionMode::Less:
            return p->value < c.authored->threshold;
    }
    return false;
}

bool Animator::ClipEnded() const {
    const State& state = _runtime.states[*_runtime.current];
    // The time is not wrapped for looping clips, so for them this turns true after the first pass
    // and stays so while time runs forwards. A state without a clip never ends, so a transition
    // that waits for the clip cannot leave it.
    return state.clip && _time >= state.duration;
}

bool Animator::TakeTransition() {
    // These three values are all that a search depends on. If they match those of the last search
    // that found nothing, another would find nothing either.
    const Unchanged now{_parameterChanges, _entries, ClipEnded()};
    if (now == _noTransitionSince) return false;
    // The first transition that fits wins, so the order set in Bound is the priority. One without
    // conditions fits at once, or as soon as the clip has ended if it waits for that.
    for (const Transition& t : _runtime.transitions) {
        if (t.from && t.from != _runtime.current) continue;
        if (t.afterClip && !ClipEnded()) continue;
        if (!std::all_of(t.conditions.begin(), t.conditions.end(), [&](const Condition& c) { return Holds(c); }))
            continue;
        // The transition uses up its triggers; the others stay set for later.
        for (const Condition& c : t.conditions)
            for (Parameter& p : _runtime.parameters)
                if (p.id == c.parameterId && p.type == AnimatorParameterType::Trigger) p.value = 0;
        // The triggers were cleared without counting a parameter change; the entry counted here
        // already makes the next search run.
        Enter(t.to, 0);
        return true;
    }
    // Remembered only when nothing was taken, since a transition changes the entry count anyway.
    _noTransitionSince = now;
    return false;
}

// --- clips -----------------------------------------------------------------

void Animator::BindCurves() {
    _bindings.clear();
    const AnimatorState& state = *_runtime.states[*_runtime.current].authored;
    if (!state.clip) return;
    for (const AnimationCurve& curve : state.clip->curves) {
        // The path is looked up once per state entry rather than on each sample.
        Transform* target = curve.path.empty() ? &GetTransform() : GetTransform().Find(curve.path);
        if (!target)
            throw std::runtime_error(Where() + ": clip '" + state.clip->name + "' animates '" + curve.path +
                                     "', which is not there");
        GameObject& object = target->GetGameObject();
        // Starts out bound to the transform, which is what the position, rotation and scale curves
        // need; the other kinds replace the target below.
        Binding b{Ref<Object>(*target), &curve, nullptr, 0};
        switch (curve.property) {
            case AnimatedProperty::LocalPosition:
            case AnimatedProperty::LocalEulerAngles:
            case AnimatedProperty::LocalScale:
                break;
            case AnimatedProperty::Active:
                b.target = Ref<Object>(object);
                break;
            case AnimatedProperty::ComponentValue: {
                b.property = AnimatableProperties::Global().Find(curve.component, curve.name);
                if (!b.property)
                    throw std::runtime_error(Where() + ": clip '" + state.clip->name + "' keys " + curve.component +
                                             "." + curve.name + ", which is not a registered animatable property");
                Object* component = b.property->find(object);
                if (!component)
                    throw std::runtime_error(Where() + ": clip '" + state.clip->name + "' keys " + curve.component +
                                             "." + curve.name + ", but '" + object.Name() + "' has no " +
                                             curve.component);
                b.target = Ref<Object>(component);
                break;
            }
            case AnimatedProperty::MaterialFloat:
            case AnimatedProperty::MaterialColor: {
                auto* renderer = object.GetComponent<Renderer>();
                if (!renderer)
                    throw std::runtime_error(Where() + ": clip '" + state.clip->name + "' keys material property '" +
                                             curve.name + "', but '" + object.Name() + "' has no renderer");
                b.target = Ref<Object>(*renderer);
                // Hashed once here, so that sampling does not hash the name on each step.
                b.propertyId = HashName(curve.name);
                break;
            }
        }
        _bindings.push_back(b);
    }
}

// The casts below are unchecked: they rely on BindCurves having stored the kind of target that
// belongs to each property. Change the two switches together.
void Animator::Apply(const Binding& b, float clipTime) {
    Object* target = b.target.Get();
    if (!target) return;  // destroyed since the state began
    glm::vec4 v = b.curve->Evaluate(clipTime);
    switch (b.curve->property) {
        case AnimatedProperty::LocalPosition:
            static_cast<Transform*>(target)->SetLocalPosition(glm::vec3(v));
            return;
        case AnimatedProperty::LocalEulerAngles:
            static_cast<Transform*>(target)->SetLocalEulerAngles(glm::vec3(v));
            return;
        case AnimatedProperty::LocalScale:
            static_cast<Transform*>(target)->SetLocalScale(glm::vec3(v));
            return;
        case AnimatedProperty::Active:
            static_cast<GameObject*>(target)->SetActive(v.x > 0.5f);
            return;
        case AnimatedProperty::ComponentValue:
            b.property->set(*target, v);
            return;
        case AnimatedProperty::MaterialFloat:
        case AnimatedProperty::MaterialColor: {
            auto* renderer = static_cast<Renderer*>(target);
            MaterialPropertyBlock block;
            // Reads the slot's block before changing one value in it. Starting from an empty block
            // would wipe the values that other curves or the game set on the same slot.
            renderer->GetPropertyBlock(block, b.curve->materialIndex);
            if (b.curve->property == AnimatedProperty::MaterialFloat)
                block.SetFloat(b.propertyId, v.x);
            else
                block.SetColor(b.propertyId, v);
            renderer->SetPropertyBlock(block, b.curve->materialIndex);
            return;
        }
    }
}

void Animator::Sample(float clipTime) {
    if (_needsBinding) {
        // If binding throws, the flag stays set and the next sample tries again from an empty
        // list.
        BindCurves();
        _needsBinding = false;
    }
    for (const Binding& b : _bindings) Apply(b, clipTime);
}

void Animator::Call(const AnimationEvent& event, const AnimationClip& clip) {
    // A handler may add or destroy components: call the ones there now, by reference.
    std::vector<Ref<Object>> components;
    GameObject& object = GetGameObject();
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) components.emplace_back(object.ComponentAt(i));
    bool called = false;
    for (const Ref<Object>& ref : components) {
        Object* component = ref.Get();
        if (!component) continue;
        if (auto* method = TypeRegistry::Global().FindMethod(*component, event.method)) {
            (*method)(*component);
            // Once a handler has run, the throw below is out of reach. That matters because its
            // message reads this animator, which a handler may have destroyed.
            called = true;
        }
    }
    if (!called)
        throw std::runtime_error(Where() + ": event '" + event.method + "' of clip '" + clip.name +
                                 "' finds no component with that method");
}

void Animator::FireEvents(float from, float to) {
    const State& state = _runtime.states[*_runtime.current];
    if (!state.hasEvents) return;
    const AnimationClip& clip = *state.clip;
    const float duration = state.duration;
    // Copied before any handler runs, since a handler may enter another state or destroy this
    // animator.
    const bool fresh = _fresh;
    const int entry = _entries;
    Ref<Animator> self(*this);
    // The start of a step is left out because the step before already covered it, except in a
    // fresh state. A step that moves time backwards fires nothing.
    auto due = [&](float t) { return (t > from || (fresh && t >= from)) && t <= to; };
    // An event may switch the state, disable or destroy this animator: then the old
    // clip's remaining events are dropped.
    auto call = [&](const AnimationEvent& e) {
        Call(e, clip);
        // The reference is tested first, so no member is read once the animator is gone.
        return self && _entries == entry && IsActiveAndEnabled();
    };
    if (clip.loop && duration > 0) {
        // Goes through each pass of the clip that the step touches. With a duration of 1 and an
        // event at 0.2, a step from 0.9 to 1.3 starts at cycle 0, where 0.2 is already past, then
        // finds 1.2 due in cycle 1. A long step can fire the same event several times.
        for (float cycle = std::floor(from / duration) * duration; cycle <= to; cycle += duration)
            for (const AnimationEvent& e : clip.events)
                if (due(cycle + e.time) && !call(e)) return;
    } else {
        for (const AnimationEvent& e : clip.events)
            if (due(e.time) && !call(e)) return;
    }
}

// True when a full step could neither write anything nor take a transition. It compares the same
// three values as TakeTransition, using the copies in _rest, so a parameter write, a state entry
// or another controller ends the rest.
bool Animator::Resting() const {
    if (!_rest.on || controller.get() != _rest.controller) return false;
    const Unchanged now{_parameterChanges, _entries, _rest.hasClip && _time >= _rest.duration};
    return now == _noTransitionSince;
}

void Animator::Advance(float deltaTime) {
    if (Resting()) {
        // The time runs on just as in a full step, so the clip's end is still judged correctly.
        _time += deltaTime * speed * _rest.stateSpeed;
        return;
    }
    _rest.on = false;
    Runtime& r = Bound();
    if (!r.controller || r.states.empty()) return;
    if (!r.current) Enter(static_cast<std::size_t>(r.controller->DefaultState() - r.controller->states.data()), 0);
    // Comes before the time moves, so a newly entered state already gets this step's deltaTime. A
    // transition that waits for the clip leaves one step after the end was reached, once the last
    // pose has been sampled.
    TakeTransition();
    // Taken after the transition, so that from here on a different count can only come from code
    // run during this step.
    const int entry = _entries;

    const State& state = _runtime.states[*_runtime.current];
    const float from = _time;
    _time += deltaTime * speed * state.speed;
    if (!state.clip) {
        _fresh = false;
        RestIfIdle();
        return;
    }
    Ref<Animator> self(*this);
    if (state.timeParameterId != 0) {
        // The parameter is the clip time itself, in the unit of the keys, not a fraction of the
        // duration. It is not wrapped for a looping clip, and events do not fire in such a state.
        Sample(GetFloat(state.timeParameterId));
    } else {
        const float duration = state.duration;
        if (state.loop) {
            // At time 2.5 a clip of duration 1 is sampled at 0.5. A duration of 0 is kept out of
            // fmod, which would return NaN.
            Sample(duration > 0 ? std::fmod(_time, duration) : 0);
        } else if (!_finished) {
            // The last sample is held to the duration, so the end pose is written exactly. After
            // that the clip writes nothing, which leaves the object free for other code to move.
            Sample(std::min(_time, duration));
            _finished = _time >= duration;
        }
        // Uses the unclamped time, so in a clip that does not loop, an event after an authored
        // length still fires.
        FireEvents(from, _time);
        // A handler may have destroyed this animator, and then no member may be touched.
        if (!self) return;
    }
    // A state entered by an event starts fresh at the next step.
    if (_entries == entry) _fresh = false;
    RestIfIdle();
}

// Read again rather than kept from the step: an event may have changed the state.
void Animator::RestIfIdle() {
    // A fresh state has not been sampled yet, and after a change of controller there may be no
    // current state.
    if (!_runtime.current || _fresh) return;
    const State& state = _runtime.states[*_runtime.current];
    // A looping clip, one driven by a parameter or one with events always has work left. Even when
    // this holds, the step after a clip ends still runs in full: its end changes what
    // TakeTransition compares, so the transitions are searched once more before the rest begins.
    const bool writesNothing =
        !state.clip || (!state.loop && _finished && !state.hasEvents && state.timeParameterId == 0);
    if (writesNothing) _rest = {_runtime.controller, state.speed, state.duration, state.clip != nullptr, true};
}

// --- lifecycle -------------------------------------------------------------

void Animator::OnEnable() { GetWorld().Get<AnimationSystem>().Add(*this); }
void Animator::OnDisable() { GetWorld().Get<AnimationSystem>().Remove(*this); }

// --- validation ------------------------------------------------------------

namespace {

// Derived types count as well, and parts without a known type are passed over.
bool HasComponent(const Prototype::ObjectPart& object, const TypeInfo& type) {
    return std::any_of(object.components.begin(), object.components.end(),
                       [&](const Prototype::ComponentPart& c) { return c.type && c.type->IsA(type); });
}

// What binding a curve (BindCurves) and sampling it (Apply) refuse at run time, found in
// the file's own objects instead; empty when the curve can be bound.
std::string CurveProblem(const AnimationCurve& curve, const Prototype& objects, int self) {
    // Searches from the animator's own object, as BindCurves does; a negative index means that
    // nothing is there.
    const int target = objects.Find(self, curve.path);
    if (target < 0)
        return fmt::format("animates '{}', which is not there below '{}'", curve.path,
                           objects.objects[static_cast<std::size_t>(self)].name);
    const Prototype::ObjectPart& object = objects.objects[static_cast<std::size_t>(target)];
    switch (curve.property) {
        case AnimatedProperty::ComponentValue: {
            const AnimatableProperties::Binding* property =
                AnimatableProperties::Global().Find(curve.component, curve.name);
            // The table knows the C++ type that owns the property, and the registry turns it into
            // the type information the parts carry. If the registry does not know it, the
            // component is not checked.
            const TypeInfo* owner = property ? TypeRegistry::Global().Find(property->owner) : nullptr;
            if (owner && !HasComponent(object, *owner))
                return fmt::format("keys {}.{}, but '{}' has no {}", curve.component, curve.name, object.name,
                                   curve.component);
            return {};  // an unregistered property is the clip's own error
        }
        case AnimatedProperty::MaterialFloat:
        case AnimatedProperty::MaterialColor: {
            const Renderer* renderer = objects.ComponentOn<Renderer>(target);
            if (!renderer)
                return fmt::format("keys material property '{}', but '{}' has no renderer", curve.name, object.name);
            // With two materials, slots 0 and 1 pass and slot 2 is reported.
            if (curve.materialIndex < 0 || curve.materialIndex >= static_cast<int>(renderer->sharedMaterials.size()))
                return fmt::format(
                    "keys material property '{}' of slot {}, but the renderer of '{}' has {} material slots",
                    curve.name, curve.materialIndex, object.name, renderer->sharedMaterials.size());
            return {};
        }
        // Transform values and the active flag need nothing beyond the object itself, which was
        // found above.
        default:
            return {};
    }
}

// One component with the method is enough, the same rule by which Call decides whether to throw.
bool AnswersEvent(const Prototype::ObjectPart& object, const std::string& method) {
    return std::any_of(object.components.begin(), object.components.end(),
                       [&](const Prototype::ComponentPart& c) { return c.type && c.type->FindMethod(method); });
}

// Every clip of the controller played on this animator's object, as the file builds it.
void CheckClipTargets(const Animator& animator, ValidationContext& v) {
    const Prototype* objects = v.Objects();
    if (!objects || !animator.controller) return;
    // A negative index means the animator is not among these objects, so there is nothing to
    // resolve paths against.
    const int self = objects->ObjectOf(animator);
    if (self < 0) return;
    // Covers states that play may seldom reach; at run time a bad curve shows only when its state
    // is first sampled.
    for (const AnimatorState& state : animator.controller->states) {
        if (!state.clip) continue;
        const AnimationClip& clip = *state.clip;
        const std::string where =
            fmt::format("clip '{}' of state '{}'", clip.Path().empty() ? clip.name : clip.Path(), state.name);
        for (const AnimationCurve& curve : clip.curves)
            if (std::string problem = CurveProblem(curve, *objects, self); !problem.empty())
                v.Error("controller", fmt::format("{} {}", where, problem));
        for (const AnimationEvent& event : clip.events)
            if (!AnswersEvent(objects->objects[static_cast<std::size_t>(self)], event.method))
                v.Error("controller", fmt::format("{} calls '{}', which no component of '{}' has", where, event.method,
                                                  objects->objects[static_cast<std::size_t>(self)].name));
    }
}

}  // namespace

// For the validation of components that drive an animator: it reports in advance what Require
// would throw at the first set. Names are compared by hash, because the caller has only the id.
void Animator::RequireParameter(ValidationContext& v, std::string_view field, const Animator* animator, int id,
                                AnimatorParameterType type) {
    if (!animator || !animator->controller) return;  // without one the animator keeps whatever is set
    const auto& parameters = animator->controller->parameters;
    const auto found = std::find_if(parameters.begin(), parameters.end(),
                                    [&](const AnimatorParameter& p) { return HashName(p.name) == id; });
    if (found == parameters.end())
        v.Error(field, fmt::format("the animator's controller '{}' has no {} '{}', which the code sets",
                                   animator->controller->Path(), ToString(type), NameOfHash(id)));
    else if (found->type != type)
        v.Error(field,
                fmt::format("the animator's controller '{}' has '{}' as a {}; the code sets it as a {}",
                            animator->controller->Path(), NameOfHash(id), ToString(found->type), ToString(type)));
}

// The counterpart for Play, which throws on a state the controller does not have.
void Animator::RequireState(ValidationContext& v, std::string_view field, const Animator* animator, int stateId) {
    if (!animator || !animator->controller) return;  // without one the animator only notes the state
    const auto& states = animator->controller->states;
    if (std::none_of(states.begin(), states.end(), [&](const AnimatorState& s) { return HashName(s.name) == stateId; }))
        v.Error(field, fmt::format("the animator's controller '{}' has no state '{}', which the code plays",
                                   animator->controller->Path(), NameOfHash(stateId)));
}

// Only the authored settings are described; the current state, time and parameter values are not
// part of the content.
void Animator::Describe(TypeBuilder<Animator>& type) {
    type.Base<Behaviour>()
        .Component()
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("unscaledTime", &Animator::unscaledTime)
        .Validate(CheckClipTargets);
}

}  // namespace engine
