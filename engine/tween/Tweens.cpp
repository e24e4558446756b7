// Tweens, the service: its registry by serial, the pool of slots, and commands on all tweens.
#include "engine/tween/Tweens.h"

#include <atomic>
#include <stdexcept>

#include "engine/core/World.h"

namespace engine {
namespace {

std::atomic<std::uint32_t> gNextSerial{1};
// The live services of this thread, so a handle can find its own (or learn it is gone).
thread_local std::vector<Tweens*> tServices;

}  // namespace

Tweens::Tweens(World& world) : _world(world), _serial(gNextSerial.fetch_add(1)) {
    tServices.push_back(this);
    _phaseToken = _world.AddPhaseHandler(FramePhase::Tweens, [this] { Update(); });
}

Tweens::~Tweens() {
    std::erase(tServices, this);
    _world.RemovePhaseHandler(_phaseToken);
}

Tweens& Tweens::Current() {
    World* world = World::Current();
    if (!world) throw std::logic_error("Tweens: no world is current on this thread");
    return world->Get<Tweens>();
}

Tweens* Tweens::FromSerial(std::uint32_t serial) {
    for (Tweens* t : tServices)
        if (t->_serial == serial) return t;
    return nullptr;
}

std::optional<Tweens::Slot> Tweens::Find(std::uint32_t index, std::uint32_t generation) const {
    if (generation == 0 || index >= PoolSize()) return std::nullopt;
    const Slot& s = At(index);
    if (s.r.generation != generation || s.c.phase != TweenPhase::Alive) return std::nullopt;
    return s;
}

void Tweens::Grow() {
    const auto first = static_cast<std::uint32_t>(PoolSize());
    _cores.push_back(std::make_unique<TweenCore[]>(ChunkSize));
    _records.push_back(std::make_unique<TweenRecord[]>(ChunkSize));
    for (std::uint32_t i = 0; i < ChunkSize; ++i) _records.back()[i].self = first + i;
    // Every list that can hold all slots gets room for all, so nothing grows in a pass.
    _free.reserve(PoolSize());
    _active.reserve(PoolSize());
    _lanes.reserve(PoolSize());
    _positions.reserve(PoolSize());
    _dying.reserve(PoolSize());
    for (std::uint32_t i = ChunkSize; i-- > 0;) _free.push_back(first + i);
}

void Tweens::Reserve(std::size_t count) {
    while (PoolSize() < count) Grow();
}

std::size_t Tweens::ActiveCount() const {
    std::size_t n = 0;
    for (std::uint32_t i : _active) {
        const TweenCore& c = At(i).c;
        if (c.phase == TweenPhase::Alive && !c.nested) ++n;
    }
    return n;
}

void Tweens::KillAll(bool complete) {
    Busy busy(*this);
    const std::size_t count = _active.size();
    for (std::size_t k = 0; k < count; ++k) {
        const Slot s = At(_active[k]);
        if (s.c.phase == TweenPhase::Alive && !s.c.nested) Kill(s, complete);
    }
}

}  // namespace engine
