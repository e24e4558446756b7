#include "engine/core/TypeId.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine {
namespace {

std::mutex& IdsLock() {
    static std::mutex lock;
    return lock;
}

std::unordered_map<std::type_index, TypeId>& Ids() {
    static std::unordered_map<std::type_index, TypeId> ids;
    return ids;
}

}  // namespace

TypeId RuntimeTypeId(const std::type_info& type) {
    // A type_info object per type is the rule in one executable; the pointer cache is only a
    // shortcut in front of the shared table, which compares by type.
    thread_local std::unordered_map<const std::type_info*, TypeId> cache;
    if (auto it = cache.find(&type); it != cache.end()) return it->second;
    std::lock_guard<std::mutex> hold(IdsLock());
    auto [it, added] = Ids().try_emplace(std::type_index(type), static_cast<TypeId>(Ids().size()));
    cache.emplace(&type, it->second);
    return it->second;
}

}  // namespace engine
