/*
 * Holds one description per C++ type and enum, with types found by name or by type_index. Register
 * creates a TypeInfo or hands back the one already there, and links types to bases in whichever
 * order they arrive; RequireBases, run after registration, reports a base that never came. Method
 * lookups then follow the base links. _byName owns the type descriptions and _byType only points
 * at them, so the two must be filled together.
 */
#include "engine/core/TypeRegistry.h"

#include <cxxabi.h>  // readable C++ names for types that were never registered

#include <cstdlib>
#include <stdexcept>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

namespace {
template <class T, class B>
void DeriveFrom(TypeInfo& info, const TypeInfo& base) {
    info.base = &base;
    info.baseType = typeid(B);
    // The pointer arrives without a type, so it is cast to T first; only then can the compiler
    // apply the offset of B inside T.
    info.toBase = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
}
}  // namespace

TypeRegistry::TypeRegistry() {
    // Content names these: references select components by type, callbacks look methods up.
    TypeInfo& object = Register("Object", typeid(Object), nullptr);
    // TypeBuilder can't be used in this constructor: it calls Global, whose static is still being
    // constructed at this point.
    DeriveFrom<GameObject, Object>(Register("GameObject", typeid(GameObject), nullptr), object);
    TypeInfo& component = Register("Component", typeid(Component), nullptr);
    DeriveFrom<Component, Object>(component, object);
    DeriveFrom<Transform, Component>(Register("Transform", typeid(Transform), nullptr), component);
    DeriveFrom<Behaviour, Component>(Register("Behaviour", typeid(Behaviour), nullptr), component);
}

TypeInfo& TypeRegistry::Register(std::string name, std::type_index type, const TypeInfo* base) {
    if (auto it = _byType.find(type); it != _byType.end()) {
        if (it->second->name != name)
            throw std::logic_error("type registered twice under different names: " + it->second->name + " and " + name);
        return *it->second;  // registering again is harmless (several worlds, several tests)
    }
    if (_byName.contains(name)) throw std::logic_error("two types registered under the name " + name);
    auto info = std::make_unique<TypeInfo>();
    // Copied, because the name itself is moved into the map key below.
    info->name = name;
    info->type = type;
    info->base = base;
    TypeInfo* raw = info.get();
    _byName.emplace(std::move(name), std::move(info));
    _byType.emplace(type, raw);
    // Types described before their base learn it now, whatever the order of registration.
    for (auto& [_, other] : _byName)
        if (!other->base && other->baseType == type) other->base = raw;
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

// Matches the object's exact dynamic type; an unregistered subclass gives null, even if its base
// is registered.
const TypeInfo* TypeRegistry::TypeOf(const Object& object) const { return Find(std::type_index(typeid(object))); }

const std::function<void(Object&)>* TypeRegistry::FindMethod(const Object& object, std::string_view method) const {
    const TypeInfo* type = TypeOf(object);
    return type ? type->FindMethod(method) : nullptr;
}

EnumInfo& TypeRegistry::RegisterEnum(std::string name, std::type_index type) {
    if (auto it = _enums.find(type); it != _enums.end()) {
        if (it->second->name != name)
            throw std::logic_error("enum registered twice under different names: " + it->second->name + " and " + name);
        return *it->second;
    }
    auto info = std::make_unique<EnumInfo>();
    info->name = std::move(name);
    info->type = type;
    return *_enums.emplace(type, std::move(info)).first->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    auto it = _enums.find(type);
    return it == _enums.end() ? nullptr : it->second.get();
}

// A baseType of void marks a type that named no base, such as Object, and passes. A null base with
// another baseType is still waiting for it; the first such type in name order is the one reported.
void TypeRegistry::RequireBases() const {
    for (const auto& [name, info] : _byName)
        if (!info->base && info->baseType != std::type_index(typeid(void)))
            throw std::logic_error("type " + name + " derives from " + NameOf(info->baseType) +
                                   ", which is not registered; register the base too");
}

std::string TypeRegistry::NameOf(std::type_index type) const {
    if (const TypeInfo* t = Find(type)) return t->name;
    if (auto it = _enums.find(type); it != _enums.end()) return it->second->name;
    int status = 0;
    // The returned buffer comes from malloc, so its text is copied into out before the free. If
    // the conversion fails, the raw type name is used.
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && readable ? readable : type.name();
    std::free(readable);
    return out;
}

}  // namespace engine
