// GameObject: a scene object. It has a name, a tag, a layer (0-31), an active flag
// (its own, and in the hierarchy: active only when every ancestor is too), a
// Transform, and the components attached to it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class GameObject final : public Object {
public:
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    void SetLayer(int layer);
    // Bump on any change of any object's tag (layer) on this thread, so a cache over many
    // objects (the main camera, the trigger pairs) can tell in one compare that none changed.
    static std::uint64_t TagStamp();
    static std::uint64_t LayerStamp();
    // Bumps when a component comes or goes, an object is destroyed, or an object turns
    // active or inactive in the hierarchy, on this thread: with Transform's stamps, one
    // compare tells a cache over many objects (the UI's hit targets) that none of that happened.
    static std::uint64_t StructureStamp();

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *_transform; }
    // Build index of the scene it lives in; -1 once it survives scene loads.
    int SceneIndex() const { return _scene; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    // Attaches a component made elsewhere (the content loader's factories).
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = As<T>(c.get())) out.push_back(t);
        return out;
    }
    // The component as a T, or null: by its exact type id, with a dynamic_cast only the first
    // time a pair of types meets (on each thread).
    template <class T>
    static T* As(Component* c) {
        if constexpr (std::is_same_v<T, Component>) {
            return c;
        } else if constexpr (std::is_base_of_v<Component, T> && std::is_final_v<T>) {
            return c->_typeId == TypeIdOf<T>() ? static_cast<T*>(c) : nullptr;
        } else {
            const bool isA = IsACache<T>::Get(c->_typeId, [c] { return dynamic_cast<T*>(c) != nullptr; });
            if (!isA) return nullptr;
            if constexpr (std::is_base_of_v<Component, T>)
                return static_cast<T*>(c);
            else
                return dynamic_cast<T*>(c);
        }
    }
    // This object first, then each ancestor in turn.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = _transform; t; t = t->Parent())
            if (auto* c = t->GetGameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* c = GetComponent<T>()) return c;
        for (Transform* child : _transform->Children())
            if (auto* c = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return c;
        return nullptr;
    }

    std::size_t ComponentCount() const { return _components.size(); }
    Component& ComponentAt(std::size_t index) const { return *_components.at(index); }

private:
    friend class World;
    friend class Transform;
    static void BumpStructureStamp();
    std::string _name;
    std::string _tag = "Untagged";  // set through SetTag only, which bumps the stamp
    int _layer = 0;                 // set through SetLayer only, likewise
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    int _scene = 0;
    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>> _components;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    static_cast<Component&>(*component)._typeId = TypeIdOf<T>();
    return static_cast<T&>(AddComponent(std::move(component)));
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}

}  // namespace engine
