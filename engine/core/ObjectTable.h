// ObjectTable: slots with generations. A freed slot bumps its generation, so every
// id that named the old occupant resolves to none from then on.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Turns an object pointer into an id and an id back into its pointer, both by plain indexing. Add
// reuses the most recently freed slot before growing the list, and the generation check lets a
// slot change hands without old ids reaching the new occupant. The table stores bare pointers and
// deletes nothing, so Remove has to be called when an object goes away.
class ObjectTable {
public:
    ObjectId Add(Object* object) {
        std::uint32_t index;
        if (!_free.empty()) {
            index = _free.back();
            _free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(_slots.size());
            _slots.push_back({nullptr, 0});
        }
        Slot& slot = _slots[index];
        slot.object = object;
        // Zero is skipped on wrap because Resolve reads it as no object. A new slot gives out
        // generation 1, Remove moves it to 2, and the next occupant gets 3.
        if (++slot.generation == 0) slot.generation = 1;
        return {index, slot.generation};
    }

    void Remove(ObjectId id) {
        if (id.index >= _slots.size()) return;
        Slot& slot = _slots[id.index];
        if (slot.generation != id.generation) return;
        slot.object = nullptr;
        if (++slot.generation == 0) slot.generation = 1;
        _free.push_back(id.index);
    }

    Object* Resolve(ObjectId id) const {
        if (id.generation == 0 || id.index >= _slots.size()) return nullptr;
        const Slot& slot = _slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }

    std::size_t LiveCount() const { return _slots.size() - _free.size(); }

private:
    struct Slot {
        Object* object;
        std::uint32_t generation;
    };
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
};

}  // namespace engine
