/*
 * Starts the tweens described by two lists of entries and records each under its entry's name in
 * _playedTweens, so that it can later be killed or completed by name. The automatic starts go
 * through PlayNamed, the disable through KillNamed or CompleteNamed, and playing first kills what
 * is recorded under the names concerned. A name can be recorded only once at a time, so names have
 * to be unique across both lists.
 */
#include "game/tweens/tween/DOPlayer.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/content/ValidationContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace game {

void DOPlayer::Describe(engine::TypeBuilder<DOPlayer>& type) {
    // KillAll and CompleteAll are overloaded, so the casts are needed to choose the forms without
    // parameters.
    type.Base<engine::Behaviour>()
        .Component()
        .Field("TweenDOers", &DOPlayer::TweenDOers)
        .Field("SequenceDOers", &DOPlayer::SequenceDOers)
        .Method("PlayAll", &DOPlayer::PlayAll)
        .Method("KillAll", static_cast<void (DOPlayer::*)()>(&DOPlayer::KillAll))
        .Method("CompleteAll", static_cast<void (DOPlayer::*)()>(&DOPlayer::CompleteAll))
        // The player records its tweens by entry name; a repeated name fails at run time.
        .Validate([](const DOPlayer& player, engine::ValidationContext& context) {
            // Covers both lists, though the error is put under TweenDOers even when the repeats
            // are all in SequenceDOers.
            for (const std::string& name : player.DuplicateEntryNames())
                context.Error("TweenDOers", "the entry name '" + name + "' is used more than once in this player");
        });
}

// --- automatic starts and the disable ------------------------------------------------

void DOPlayer::Awake() { PlayAutomatically(PlayOptions::PlayOnAwake); }
void DOPlayer::OnEnable() { PlayAutomatically(PlayOptions::PlayOnEnabled); }
void DOPlayer::Start() { PlayAutomatically(PlayOptions::PlayOnStart); }

void DOPlayer::OnDisable() {
    for (std::size_t i = 0; i < TweenDOers.size(); ++i) ApplyKillOptions(TweenDOers[i]);
    for (std::size_t i = 0; i < SequenceDOers.size(); ++i) ApplyKillOptions(SequenceDOers[i]);
}

void DOPlayer::PlayAutomatically(PlayOptions when) {
    // By name, so an entry starts as PlayNamed would start it.
    for (std::size_t i = 0; i < TweenDOers.size(); ++i)
        if (TweenDOers[i].PlayOptions == when) PlayNamed({TweenDOers[i].Name});
    for (std::size_t i = 0; i < SequenceDOers.size(); ++i)
        if (SequenceDOers[i].PlayOptions == when) PlayNamed({SequenceDOers[i].Name});
}

// Default leaves the tween alone. The flag differs between the two calls: for KillNamed it says
// whether to complete as well, for CompleteNamed whether callbacks fire. An entry with nothing
// recorded is passed over by both.
void DOPlayer::ApplyKillOptions(const DOer& entry) {
    switch (entry.KillOptions) {
        case KillOptions::Default:
            break;
        case KillOptions::KillDontComplete:
            KillNamed(false, {entry.Name});
            break;
        case KillOptions::KillComplete:
            KillNamed(true, {entry.Name});
            break;
        case KillOptions::CompleteWithoutCallbacks:
            CompleteNamed(false, {entry.Name});
            break;
        case KillOptions::CompleteWithCallbacks:
            CompleteNamed(true, {entry.Name});
            break;
    }
}

// --- playing ----------------------------------------------------------------------------

void DOPlayer::StartEntry(const DOer& entry) {
    engine::Tween tween = entry.GetTween();
    // The two lists share one set of names, so a single entry and a sequence both called "open"
    // end here when they are played together.
    if (FindRecorded(entry.Name) != _playedTweens.end())
        throw std::invalid_argument(
            fmt::format("DOPlayer on '{}': duplicate key '{}': a tween is already recorded under it",
                        GetGameObject().Name(), entry.Name));
    _playedTweens.emplace_back(entry.Name, tween);
}

void DOPlayer::PlayAll() {
    // Empties the record first; otherwise a second PlayAll would meet the names of the first and
    // throw in StartEntry.
    KillAll(false);
    for (std::size_t i = 0; i < TweenDOers.size(); ++i) StartEntry(TweenDOers[i]);
    for (std::size_t i = 0; i < SequenceDOers.size(); ++i) StartEntry(SequenceDOers[i]);
}

void DOPlayer::PlayNamed(const std::vector<std::string>& tweenNames) {
    // Frees the names once, before the loop: replaying "open" works, but the same name given twice
    // in one call throws at its second start. A name found in neither list starts nothing.
    KillNamed(false, tweenNames);
    for (const std::string& name : tweenNames) {
        auto single = std::find_if(TweenDOers.begin(), TweenDOers.end(), [&](const DOer& e) { return e.Name == name; });
        if (single != TweenDOers.end()) StartEntry(*single);
        auto sequence =
            std::find_if(SequenceDOers.begin(), SequenceDOers.end(), [&](const DOer& e) { return e.Name == name; });
        if (sequence != SequenceDOers.end()) StartEntry(*sequence);
    }
}

// --- kill and complete --------------------------------------------------------------------
// A name is forgotten before its tween is told, so callbacks fired on the way see a
// record that is already up to date, and may record new tweens that then stay recorded.

void DOPlayer::KillAll(bool complete) {
    // The loop runs over a local vector, so a callback that plays an entry can add to
    // _playedTweens without upsetting the iteration. The clear is there because a moved-from
    // vector has no guaranteed content.
    auto recorded = std::move(_playedTweens);
    _playedTweens.clear();
    for (auto& [name, tween] : recorded) tween.Kill(complete);
}

void DOPlayer::KillNamed(bool complete, const std::vector<std::string>& tweenNames) {
    for (const std::string& name : tweenNames) {
        auto it = FindRecorded(name);
        if (it == _playedTweens.end()) continue;
        // Copied out first because erase destroys the element that `it` points to.
        engine::Tween tween = it->second;
        _playedTweens.erase(it);
        tween.Kill(complete);
    }
}

void DOPlayer::CompleteAll(bool withCallbacks) {
    auto recorded = std::move(_playedTweens);
    _playedTweens.clear();
    for (auto& [name, tween] : recorded) tween.Complete(withCallbacks);
}

void DOPlayer::CompleteNamed(bool withCallbacks, const std::vector<std::string>& tweenNames) {
    for (const std::string& name : tweenNames) {
        auto it = FindRecorded(name);
        if (it == _playedTweens.end()) continue;
        engine::Tween tween = it->second;
        _playedTweens.erase(it);
        tween.Complete(withCallbacks);
    }
}

// --- queries ------------------------------------------------------------------------------

std::vector<std::pair<std::string, engine::Tween>>::iterator DOPlayer::FindRecorded(std::string_view name) {
    return std::find_if(_playedTweens.begin(), _playedTweens.end(), [&](const auto& p) { return p.first == name; });
}

// Gives each repeated name once, at its first place: for a, b, a, a only index 0 has no equal
// before it and one after it, so the result is just a.
std::vector<std::string> DOPlayer::DuplicateEntryNames() const {
    std::vector<std::string> names, repeated;
    for (const DOer& e : TweenDOers) names.push_back(e.Name);
    for (const DOer& e : SequenceDOers) names.push_back(e.Name);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool seenBefore =
            std::find(names.begin(), names.begin() + std::ptrdiff_t(i), names[i]) != names.begin() + std::ptrdiff_t(i);
        const bool seenAfter = std::find(names.begin() + std::ptrdiff_t(i) + 1, names.end(), names[i]) != names.end();
        if (!seenBefore && seenAfter) repeated.push_back(names[i]);
    }
    return repeated;
}

// The names come in the order their tweens were recorded, since StartEntry appends and erasing
// keeps the order.
std::vector<std::string> DOPlayer::RecordedNames() const {
    std::vector<std::string> out;
    for (const auto& [name, tween] : _playedTweens) out.push_back(name);
    return out;
}

engine::Tween DOPlayer::RecordedTween(std::string_view name) const {
    for (const auto& [recorded, tween] : _playedTweens)
        if (recorded == name) return tween;
    // No match gives a default-constructed tween rather than an error.
    return {};
}

}  // namespace game
