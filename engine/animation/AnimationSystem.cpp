#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/World.h"

namespace engine {

AnimationSystem::AnimationSystem(World& world)
    : _world(world), _phaseToken(world.AddPhaseHandler(FramePhase::Animation, [this] { Step(); })) {}

AnimationSystem::~AnimationSystem() { _world.RemovePhaseHandler(_phaseToken); }

void AnimationSystem::Add(Animator& animator) { _animators.push_back({&animator, animator.Id()}); }

void AnimationSystem::Remove(Animator& animator) {
    if (_stepping) {
        for (Entry& e : _animators)
            if (e.animator == &animator) e.animator = nullptr;
        _leftDuringStep = true;
    } else {
        std::erase_if(_animators, [&](const Entry& e) { return e.animator == &animator; });
    }
    ++_removals;
}

void AnimationSystem::Step() {
    // Events may enable or disable animators mid-step: step the ones enabled now (those
    // enabled during the step join the list after them).
    struct Stepping {
        AnimationSystem& system;
        explicit Stepping(AnimationSystem& s) : system(s) { system._stepping = true; }
        ~Stepping() {
            system._stepping = false;
            if (!system._leftDuringStep) return;
            std::erase_if(system._animators, [](const Entry& e) { return e.animator == nullptr; });
            system._leftDuringStep = false;
        }
    } stepping(*this);
    const std::size_t count = _animators.size();
    const std::uint64_t removals = _removals;
    const Time& time = _world.GetTime();
    for (std::size_t i = 0; i < count; ++i) {
        const Entry entry = _animators[i];  // by value: an animator enabled in an event moves the list
        // While none has left, each is still enabled (it would have left in OnDisable).
        Animator* animator = entry.animator;
        if (removals != _removals) {
            animator = Ref<Animator>::FromId(entry.id).Get();
            if (!animator || !animator->IsActiveAndEnabled()) continue;
        }
        animator->Advance(animator->unscaledTime ? time.UnscaledDeltaTime() : time.DeltaTime());
    }
}

}  // namespace engine
