// CallbackList: an ordered list of parameterless callbacks. An authored entry names a
// target object and a method registered for its type; a code entry is a function.
// Invoking calls each in order; an entry whose target was destroyed is skipped.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class CallbackList {
public:
    struct Entry {
        Ref<Object> target;
        std::string method;
        std::function<void()> function;
    };

    void Add(Object& target, std::string method);
    // An entry whose target may be none for now (the content loader sets it later).
    void Add(Ref<Object> target, std::string method);
    void Add(std::function<void()> function);
    void Clear() { _entries.clear(); }
    bool Empty() const { return _entries.empty(); }
    std::size_t Size() const { return _entries.size(); }
    // From the pools: a template copy copies its lists without going to the heap.
    using EntryList = PooledVector<Entry>;
    const EntryList& Entries() const { return _entries; }
    // Copies of templates point their entries' targets at the copy.
    EntryList& Entries() { return _entries; }

    // Throws std::runtime_error naming the type and method when a live target has no
    // such method (content validation reports this before a game ever runs).
    void Invoke() const;

private:
    EntryList _entries;
};

}  // namespace engine
