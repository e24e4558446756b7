// TypeRegistry: what the engine knows about a component, asset, record or enum type by
// name: its base, how to make one, its authored fields, its own validation rule, and
// the methods that authored callback lists may call. Types register once, at start-up,
// from one short description next to the type; afterwards the registry is only read
// (and so may be shared by threads).
//
// A type describes itself in a static member, which may name private fields:
//
//   class Charger : public engine::Behaviour {
//   public:
//       static void Describe(engine::TypeBuilder<Charger>& type) {
//           type.Base<engine::Behaviour>().Component()
//               .Field("_id", &Charger::_id)
//               .Field("_capacity", &Charger::_capacity).Required()
//               .Method("Unlock", &Charger::Unlock);
//       }
//   };
//   engine::TypeBuilder<Charger>("Charger");   // at start-up: registers and runs Describe
//
// The one description serves loading, validation, copying templates and callback lookup
// (engine/content, docs/content.md). Types without a Describe member can still be
// described by chaining the same calls on the builder.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>  // authored values are read from JSON (engine/content)

#include "engine/core/ObjectId.h"

namespace engine {

class Object;
class Component;
class GameObject;
class Asset;
class ReadContext;
class ValidationContext;

using Json = nlohmann::ordered_json;

// One authored field of a type. `object` always points to the type that declared it.
class FieldInfo {
public:
    explicit FieldInfo(std::string name) : _name(std::move(name)) {}
    virtual ~FieldInfo() = default;
    FieldInfo(const FieldInfo&) = delete;
    FieldInfo& operator=(const FieldInfo&) = delete;

    const std::string& Name() const { return _name; }
    // A required field must be present in the authored record, and not null.
    bool IsRequired() const { return _required; }
    void SetRequired() { _required = true; }

    // Sets the field from its authored value, reporting problems to `context`.
    virtual void Read(const Json& value, void* object, ReadContext& context) const = 0;
    // Copies the value from a template's parsed copy into a new instance.
    virtual void Copy(void* to, const void* from) const = 0;
    // Points the object references held in the value at the new copy: `ids` maps the
    // template's own numbering of its objects to the objects just made.
    virtual void Remap(void* object, const ObjectId* ids) const = 0;

private:
    std::string _name;
    bool _required = false;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    // Attaches a new instance to a scene object (component types only).
    std::function<Component&(GameObject&)> addComponent;
    // Parameterless methods callable by name from callback lists.
    std::map<std::string, std::function<void(Object&)>, std::less<>> methods;

    // --- authored data (engine/content) ------------------------------------
    // A detached instance that holds a template's parsed values (component types).
    std::function<std::unique_ptr<Component>()> makeComponent;
    // A new, empty asset to be filled from its file (asset types).
    std::function<std::shared_ptr<Asset>()> makeAsset;
    bool isAsset = false;   // may be the type of an asset file (abstract ones too)
    bool isRecord = false;  // a plain struct stored by value inside other records
    // From a pointer to this type to a pointer to its base (set with Base<B>()).
    void* (*toBase)(void*) = nullptr;
    // From an instance to a pointer to this type (component and asset types).
    void* (*fromObject)(Object&) = nullptr;
    void* (*fromAsset)(Asset&) = nullptr;
    // Fields this type declares, in declaration order (bases hold their own).
    std::vector<std::unique_ptr<FieldInfo>> fields;
    // The type's own rule, run on every record that loaded without errors.
    std::function<void(const void*, ValidationContext&)> validate;
    // Set once the type's Describe member has run.
    bool described = false;
    // The base the type was given, until that base registers too.
    std::type_index baseType = typeid(void);

    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
    const FieldInfo* FindOwnField(std::string_view fieldName) const {
        for (auto& f : fields)
            if (f->Name() == fieldName) return f.get();
        return nullptr;
    }
    // A method by name on this type or its bases; null when there is none.
    const std::function<void(Object&)>* FindMethod(std::string_view method) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (auto it = t->methods.find(method); it != t->methods.end()) return &it->second;
        return nullptr;
    }
};

struct EnumInfo {
    std::string name;
    std::type_index type = typeid(void);
    // Flags: authored as a list of member names, combined bit by bit.
    bool flags = false;
    std::vector<std::pair<std::string, std::int64_t>> members;

    const std::int64_t* Find(std::string_view member) const {
        for (auto& [n, v] : members)
            if (n == member) return &v;
        return nullptr;
    }
};

class TypeRegistry {
public:
    // The engine's own types (Object, Component, Behaviour, Transform, GameObject) are
    // registered from the start.
    static TypeRegistry& Global();

    TypeInfo& Register(std::string name, std::type_index type, const TypeInfo* base);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    // The most derived registered type of `object`.
    const TypeInfo* TypeOf(const Object& object) const;
    // A method by name on the object's type or its bases; null when there is none.
    const std::function<void(Object&)>* FindMethod(const Object& object, std::string_view method) const;

    EnumInfo& RegisterEnum(std::string name, std::type_index type);
    const EnumInfo* FindEnum(std::type_index type) const;

    // The registered name of a type, else its readable C++ name (for messages).
    std::string NameOf(std::type_index type) const;

    // Called once a set of types is registered: throws std::logic_error naming both
    // types when a type's base (TypeBuilder::Base) never registered, since its fields,
    // methods and IsA would silently go missing otherwise.
    void RequireBases() const;

private:
    TypeRegistry();
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> _byName;
    std::map<std::type_index, TypeInfo*> _byType;
    std::map<std::type_index, std::unique_ptr<EnumInfo>> _enums;
};

template <class T>
class TypeBuilder;
template <class T, class V>
class MemberField;  // engine/content/FieldCodec.h

template <class T>
concept SelfDescribing = requires(TypeBuilder<T>& builder) {
    T::Describe(builder);
};

// Fluent description used next to each type:
//   TypeBuilder<Charger>("Charger").Base<Behaviour>().Component().Method("Unlock", &Charger::Unlock);
// Constructing the builder registers the type and, the first time, runs T::Describe.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(std::string name)
        : _info(&TypeRegistry::Global().Register(std::move(name), typeid(T), nullptr)) {
        if constexpr (SelfDescribing<T>) {
            if (!_info->described) {
                _info->described = true;
                T::Describe(*this);
            }
        }
    }

    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>, "Base<B>: B must be a base class of the type");
        _info->baseType = typeid(B);
        // Or when B registers; TypeRegistry::RequireBases reports a base that never does.
        _info->base = TypeRegistry::Global().Find(typeid(B));
        _info->toBase = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
        return *this;
    }
    TypeBuilder& Component();
    TypeBuilder& Asset();
    TypeBuilder& Record() {
        // An abstract base record only lends its fields to the records deriving from it.
        static_assert(std::is_abstract_v<T> || (std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>),
                      "a record must be default-constructible and copyable");
        _info->isRecord = true;
        return *this;
    }
    // An authored field: `member` may belong to T or to one of its bases.
    template <class V, class C>
    TypeBuilder& Field(std::string name, V C::*member);
    // Marks the field named last as required.
    TypeBuilder& Required() {
        if (_lastField) _lastField->SetRequired();
        return *this;
    }
    // The type's own rule, e.g. "capacity must be positive"; see ValidationContext.
    template <class F>
    TypeBuilder& Validate(F rule) {
        _info->validate = [rule](const void* p, ValidationContext& context) {
            rule(*static_cast<const T*>(p), context);
        };
        return *this;
    }
    template <class M>
    TypeBuilder& Method(std::string name, M method) {
        _info->methods[std::move(name)] = [method](Object& o) { (static_cast<T&>(o).*method)(); };
        return *this;
    }
    TypeInfo& Info() { return *_info; }

private:
    TypeInfo* _info;
    FieldInfo* _lastField = nullptr;
};

// Names the members of an enum for authored content (integers are accepted too):
//   EnumBuilder<PlayOptions>("PlayOptions").Member("DontPlay", PlayOptions::DontPlay)...;
template <class E>
class EnumBuilder {
public:
    static_assert(std::is_enum_v<E>);
    explicit EnumBuilder(std::string name) : _info(&TypeRegistry::Global().RegisterEnum(std::move(name), typeid(E))) {}
    EnumBuilder& Member(std::string name, E value) {
        if (!_info->Find(name)) _info->members.emplace_back(std::move(name), static_cast<std::int64_t>(value));
        return *this;
    }
    // Members are bits: a list of names combines them.
    EnumBuilder& Flags() {
        _info->flags = true;
        return *this;
    }

private:
    EnumInfo* _info;
};

}  // namespace engine

#include "engine/content/Asset.h"
#include "engine/content/FieldCodec.h"
#include "engine/core/GameObject.h"

template <class T>
engine::TypeBuilder<T>& engine::TypeBuilder<T>::Component() {
    static_assert(std::is_base_of_v<engine::Component, T>, "Component(): the type must derive from engine::Component");
    if constexpr (!std::is_abstract_v<T>) {
        _info->addComponent = [](GameObject& g) -> engine::Component& { return g.AddComponent<T>(); };
        _info->makeComponent = []() -> std::unique_ptr<engine::Component> { return std::make_unique<T>(); };
    }
    _info->fromObject = [](Object& o) -> void* { return static_cast<T*>(&o); };
    return *this;
}

template <class T>
engine::TypeBuilder<T>& engine::TypeBuilder<T>::Asset() {
    static_assert(std::is_base_of_v<engine::Asset, T>, "Asset(): the type must derive from engine::Asset");
    if constexpr (!std::is_abstract_v<T>)
        _info->makeAsset = []() -> std::shared_ptr<engine::Asset> { return std::make_shared<T>(); };
    _info->isAsset = true;
    _info->fromAsset = [](engine::Asset& a) -> void* { return static_cast<T*>(&a); };
    return *this;
}

template <class T>
template <class V, class C>
engine::TypeBuilder<T>& engine::TypeBuilder<T>::Field(std::string name, V C::*member) {
    static_assert(std::is_base_of_v<C, T>, "Field: the member must belong to the type or a base");
    // Describing a type twice (several tests, several worlds) keeps the first field.
    for (auto& f : _info->fields)
        if (f->Name() == name) {
            _lastField = f.get();
            return *this;
        }
    V T::*own = member;
    _info->fields.push_back(std::make_unique<MemberField<T, V>>(std::move(name), own));
    _lastField = _info->fields.back().get();
    return *this;
}
