#include "engine/core/TypeRegistry.h"

#include <stdexcept>

#include "engine/core/Object.h"

namespace engine {

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Register(std::string name, std::type_index type, const TypeInfo* base) {
    if (auto it = _byType.find(type); it != _byType.end()) {
        if (it->second->name != name)
            throw std::logic_error("type registered twice under different names: " + it->second->name + " and " + name);
        return *it->second;  // registering again is harmless (several worlds, several tests)
    }
    if (_byName.contains(name)) throw std::logic_error("two types registered under the name " + name);
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    info->base = base;
    TypeInfo* raw = info.get();
    _byName.emplace(std::move(name), std::move(info));
    _byType.emplace(type, raw);
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::TypeOf(const Object& object) const { return Find(std::type_index(typeid(object))); }

const std::function<void(Object&)>* TypeRegistry::FindMethod(const Object& object, std::string_view method) const {
    for (const TypeInfo* t = TypeOf(object); t; t = t->base)
        if (auto it = t->methods.find(method); it != t->methods.end()) return &it->second;
    return nullptr;
}

}  // namespace engine
