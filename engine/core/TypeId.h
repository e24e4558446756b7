// TypeId: a small number per C++ type, handed out once per type in a run, so that the hot
// lookups (a world's services, components on a scene object) compare integers. Comparing
// std::type_info compares type names (strcmp) on GCC, which a bot hour spent a tenth of its
// time in.
//
// TypeIdOf<T>() and RuntimeTypeId(typeid(object)) agree for the same type. The ids are
// shared by every thread; each thread keeps its own cache of the ones it has asked for.
// IsA<T>(component) answers "is this component a T" from a per-thread cache by the
// component's exact type, so the dynamic_cast behind it runs once per pair of types.
#pragma once
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace engine {

using TypeId = std::uint32_t;

// The id of the type the object really is (typeid(*object)).
TypeId RuntimeTypeId(const std::type_info& type);

template <class T>
TypeId TypeIdOf() {
    static const TypeId id = RuntimeTypeId(typeid(T));
    return id;
}

// Per (T, exact type) answers, known on this thread: 0 not asked yet, 1 yes, -1 no.
template <class T>
class IsACache {
public:
    // `test` is asked the first time this exact type is seen.
    template <class Test>
    static bool Get(TypeId exact, Test&& test) {
        thread_local std::vector<signed char> known;
        if (exact < known.size() && known[exact] != 0) return known[exact] > 0;
        if (exact >= known.size()) known.resize(exact + 1, 0);
        const bool yes = test();
        known[exact] = yes ? 1 : -1;
        return yes;
    }
};

}  // namespace engine
