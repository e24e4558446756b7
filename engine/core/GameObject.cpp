/*
 * Holds the per-thread change stamps and the setters that bump them, and forwards activation,
 * enabling, update sleep and routines to the object's world, which does the work. A cache compares
 * a stamp with the one it saved, so the stamps only ever count up.
 */
#include "engine/core/GameObject.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Per thread, like the current world.
thread_local std::uint64_t tTagStamp = 1;
thread_local std::uint64_t tLayerStamp = 1;
thread_local std::uint64_t tStructureStamp = 1;
}  // namespace

std::uint64_t GameObject::TagStamp() { return tTagStamp; }
std::uint64_t GameObject::LayerStamp() { return tLayerStamp; }
std::uint64_t GameObject::StructureStamp() { return tStructureStamp; }
void GameObject::BumpStructureStamp() { ++tStructureStamp; }

void GameObject::SetTag(std::string tag) {
    _tag = std::move(tag);
    // Bumps even when the tag is unchanged; a cache may then recheck for nothing, but it misses no
    // change.
    ++tTagStamp;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw std::out_of_range("GameObject '" + _name + "': layer " + std::to_string(layer) + " is not in 0-31");
    // Setting the same layer again leaves the stamp alone, so caches built on it stay valid.
    if (layer == _layer) return;
    _layer = layer;
    ++tLayerStamp;
}

void GameObject::SetActive(bool active) { GetWorld().SetActiveInternal(*this, active); }

void Behaviour::SetEnabled(bool enabled) { GetWorld().SetBehaviourEnabled(*this, enabled); }

void Behaviour::SleepUpdates() {
    if (!_updatesAsleep) GetWorld().SetUpdatesAsleep(*this, true);
}

void Behaviour::WakeUpdates() {
    if (_updatesAsleep) GetWorld().SetUpdatesAsleep(*this, false);
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    // The check covers the whole hierarchy, so an inactive ancestor also refuses the routine; the
    // caller then gets a default handle.
    if (!GetGameObject().ActiveInHierarchy()) {
        Log::Warning("StartRoutine: '" + GetGameObject().Name() + "' is inactive; the routine was not started");
        return {};
    }
    return GetWorld().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) { GetWorld().Routines().Stop(handle); }

void Behaviour::StopAllRoutines() { GetWorld().Routines().StopAll(*this); }

}  // namespace engine
