// DOPlayer: the tween player, a component that plays named tweens and sequences
// described as data instead of code. Each entry starts by itself when the player is
// created, each time it is enabled, or before its first frame (its PlayOptions), and
// its running tween is recorded under its name until a kill or complete command of
// this player forgets it. Disabling the player treats each entry's tween by the
// entry's KillOptions. The operations are public so scenes can wire them to buttons
// and callback lists; the game's own code does not call them.
//
// Names are keys: recording a name that is recorded already is a duplicate-key error
// (std::invalid_argument) that aborts the rest of the call, and the tween just built
// plays on unrecorded. DuplicateEntryNames lets content validation report repeated
// names before a game runs. Depends on the tween engine and the tween assets.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"
#include "game/tweens/tween/SequenceDOer.h"
#include "game/tweens/tween/TweenDOer.h"

namespace game {

class DOPlayer : public engine::Behaviour {
public:
    std::vector<TweenDOer> TweenDOers;
    std::vector<SequenceDOer> SequenceDOers;

    // Kills every recorded tween without completing it, then starts every entry of both
    // lists, whatever its PlayOptions.
    void PlayAll();
    // Restarts the named entries: kills what is recorded under the names (without
    // completing), then for each name starts the first single-tween entry and the first
    // sequence entry of that name.
    void PlayNamed(const std::vector<std::string>& tweenNames);
    void KillAll() { KillAll(false); }
    void KillAll(bool complete);
    void KillNamed(bool complete, const std::vector<std::string>& tweenNames);
    void CompleteAll() { CompleteAll(false); }
    // A sequence fires the callbacks of its steps on the way only with withCallbacks.
    void CompleteAll(bool withCallbacks);
    void CompleteNamed(bool withCallbacks, const std::vector<std::string>& tweenNames);

    // Every name used by more than one entry across both lists, once, in list order.
    std::vector<std::string> DuplicateEntryNames() const;
    // The names recorded now, in the order they were recorded.
    std::vector<std::string> RecordedNames() const;
    // The tween recorded under `name`; the empty handle when there is none.
    engine::Tween RecordedTween(std::string_view name) const;

    static void Describe(engine::TypeBuilder<DOPlayer>& type);

private:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void PlayAutomatically(PlayOptions when);
    void StartEntry(const DOer& entry);
    void ApplyKillOptions(const DOer& entry);
    std::vector<std::pair<std::string, engine::Tween>>::iterator FindRecorded(std::string_view name);

    // Recorded tweens by entry name, in the order they were recorded.
    std::vector<std::pair<std::string, engine::Tween>> _playedTweens;
};

}  // namespace game
