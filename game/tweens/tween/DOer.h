// DOer: the common part of the tween player's two kinds of entry, a plain record kept
// inside the player: its name (the key its running tween is recorded under), when it
// starts by itself, what a disable does to its tween, and the callback lists run when
// its tween starts and completes.
#pragma once
#include <string>
#include "engine/core/TypeRegistry.h"

#include "engine/core/CallbackList.h"
#include "engine/tween/Tween.h"
#include "game/tweens/tween/KillOptions.h"
#include "game/tweens/tween/PlayOptions.h"

namespace game {

class DOer {
public:
    virtual ~DOer() = default;

    std::string Name = "NewTween";
    game::PlayOptions PlayOptions = game::PlayOptions::PlayOnEnabled;
    game::KillOptions KillOptions = game::KillOptions::KillDontComplete;
    engine::CallbackList OnStart;
    engine::CallbackList OnComplete;

    // Builds and returns a new engine tween for the entry; it starts by itself.
    virtual engine::Tween GetTween() const = 0;

protected:
    // The timing every entry applies to what it built: ease (with the engine's shape
    // defaults), loops, start delay, update on scaled or unscaled time; then the entry's
    // start and complete lists. The tween keeps its own copy of each list, so it never
    // reaches into an entry or player that has gone.
    void Finish(engine::Tween& tween, engine::Ease ease, int loopCount, engine::LoopType loopType, float delay,
                bool ignoreTimeScale) const;
    // A callback that invokes a copy of `list`.
    static std::function<void()> Invoker(const engine::CallbackList& list);

public:
    static void Describe(engine::TypeBuilder<DOer>& type) {
        type.Record()
            .Field("Name", &DOer::Name)
            .Field("PlayOptions", &DOer::PlayOptions)
            .Field("KillOptions", &DOer::KillOptions)
            .Field("OnStart", &DOer::OnStart)
            .Field("OnComplete", &DOer::OnComplete);
    }
};

}  // namespace game
