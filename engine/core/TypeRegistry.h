// TypeRegistry: what the engine knows about a component or asset type by name:
// its base, how to make one, and the methods that authored callback lists may
// call. Types register once, at start-up, from a short description next to the
// type; afterwards the registry is only read (and so may be shared by threads).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Object;
class Component;
class GameObject;

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    // Attaches a new instance to a scene object (component types only).
    std::function<Component&(GameObject&)> addComponent;
    // Parameterless methods callable by name from callback lists.
    std::map<std::string, std::function<void(Object&)>, std::less<>> methods;

    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
};

class TypeRegistry {
public:
    static TypeRegistry& Global();

    TypeInfo& Register(std::string name, std::type_index type, const TypeInfo* base);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    // The most derived registered type of `object`.
    const TypeInfo* TypeOf(const Object& object) const;
    // A method by name on the object's type or its bases; null when there is none.
    const std::function<void(Object&)>* FindMethod(const Object& object, std::string_view method) const;

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> _byName;
    std::map<std::type_index, TypeInfo*> _byType;
};

// Fluent description used next to each type:
//   TypeBuilder<Charger>("Charger").Base<Behaviour>().Component().Method("Unlock", &Charger::Unlock);
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(std::string name) : _info(&TypeRegistry::Global().Register(std::move(name), typeid(T), nullptr)) {}

    template <class B>
    TypeBuilder& Base() {
        _info->base = TypeRegistry::Global().Find(typeid(B));
        return *this;
    }
    TypeBuilder& Component();
    template <class M>
    TypeBuilder& Method(std::string name, M method) {
        _info->methods[std::move(name)] = [method](Object& o) { (static_cast<T&>(o).*method)(); };
        return *this;
    }
    TypeInfo& Info() { return *_info; }

private:
    TypeInfo* _info;
};

}  // namespace engine

#include "engine/core/GameObject.h"

template <class T>
engine::TypeBuilder<T>& engine::TypeBuilder<T>::Component() {
    _info->addComponent = [](GameObject& g) -> engine::Component& { return g.AddComponent<T>(); };
    return *this;
}
