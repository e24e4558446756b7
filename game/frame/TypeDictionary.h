// TypeDictionary: entries keyed by their exact concrete type, kept in the order they
// were added (the registries initialise in that order). Adding a second entry under
// one type fails with DuplicateKeyError, reading an absent type with KeyNotFoundError.
// A registry holds a handful of entries, so a list searched in order is the fastest map.
#pragma once
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "game/frame/RegistryError.h"
#include "game/frame/TypeName.h"

namespace game {

template <class V>
class TypeDictionary {
public:
    using Entry = std::pair<std::type_index, V>;

    // `owner` names the registry in error messages.
    explicit TypeDictionary(std::string owner) : _owner(std::move(owner)) {}

    void Add(std::type_index key, V value) {
        if (Find(key))
            throw DuplicateKeyError(_owner + ": an entry of type " + TypeName(key) + " is already registered");
        _entries.emplace_back(key, std::move(value));
    }

    const V& At(std::type_index key) const {
        if (const V* value = Find(key)) return *value;
        throw KeyNotFoundError(_owner + ": nothing is registered under type " + TypeName(key));
    }

    const V* Find(std::type_index key) const {
        for (const Entry& e : _entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }

    bool Contains(std::type_index key) const { return Find(key) != nullptr; }
    std::size_t Size() const { return _entries.size(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

private:
    std::string _owner;
    std::vector<Entry> _entries;
};

}  // namespace game
