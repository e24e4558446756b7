// Ref<T>: a weak handle to a world object. Once the object is destroyed every Ref that
// pointed to it reads as none, wherever it is kept (fields, lists, maps).
#pragma once
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// Resolves against the world current on this thread; none when there is no world.
Object* ResolveObject(ObjectId id);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _id(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
    Ref(T& object) : _id(static_cast<const Object&>(object).Id()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : _id(other.Id()) {}

    // Typed from an id known to name a T (or none).
    static Ref FromId(ObjectId id) {
        Ref r;
        r._id = id;
        return r;
    }

    T* Get() const {
        if (_id.IsNone()) return nullptr;
        return static_cast<T*>(ResolveObject(_id));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool Exists() const { return Get() != nullptr; }

    ObjectId Id() const { return _id; }
    void Reset() { _id = {}; }

    // Two refs are equal when they resolve to the same object; all dead refs equal none.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(const T* other) const { return Get() == other; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    ObjectId _id{};
};

}  // namespace engine
