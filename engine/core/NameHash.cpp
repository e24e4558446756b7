/*
 * Hashes a name to its id and records the pair in one table shared by all threads, which
 * NameOfHash reads back under the same mutex.
 */
#include "engine/core/NameHash.h"

#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace engine {
namespace {

// Parallel simulations hash names on several threads; the table is shared.
std::mutex gNamesMutex;
std::unordered_map<int, std::string>& Names() {
    static std::unordered_map<int, std::string> names;
    return names;
}

int Fnv1a(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // Hashes of 2^31 and above turn negative: the empty name gives 2166136261, so its id is
    // -2128831035.
    return static_cast<int>(h);
}

}  // namespace

int HashName(std::string_view name) {
    int id = Fnv1a(name);
    std::lock_guard lock(gNamesMutex);
    // An id already present keeps its first name, so a clash throws without changing the table.
    auto [it, added] = Names().try_emplace(id, name);
    if (!added && it->second != name)
        throw std::logic_error("names '" + it->second + "' and '" + std::string(name) + "' have the same id");
    return id;
}

std::string NameOfHash(int id) {
    std::lock_guard lock(gNamesMutex);
    auto it = Names().find(id);
    return it == Names().end() ? "#" + std::to_string(id) : it->second;
}

}  // namespace engine
