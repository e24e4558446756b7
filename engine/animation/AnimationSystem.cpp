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
    std::erase_if(_animators, [&](const Entry& e) { return e.animator == &animator; });
    ++_removals;
}

void AnimationSystem::Step() {
    // Events may enable or disable animators mid-step: step the ones enabled now.
    _stepping = _animators;
    const std::uint64_t removals = _removals;
    const Time& time = _world.GetTime();
    for (const Entry& entry : _stepping) {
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
