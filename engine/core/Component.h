// Component: a piece of behaviour or data attached to one scene object.
#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/TypeId.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const { return *_transform; }

    // Lookups on the component's own scene object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

protected:
    Component() = default;
    // Behaviour's: the world tells behaviours apart without a dynamic_cast on hot paths.
    struct BehaviourKind {};
    explicit Component(BehaviourKind) : _isBehaviour(true) {}

    // Called once, right after the component is attached, before any lifecycle hook.
    virtual void OnAttached() {}

private:
    friend class World;
    friend class GameObject;
    GameObject* _gameObject = nullptr;
    // Its object's, kept here: per-frame code reaches the transform without touching the object.
    Transform* _transform = nullptr;
    // The type it really is, set when attached (by AddComponent<T> before that, which knows
    // it without a lookup): lookups by type compare it.
    static constexpr TypeId kTypeUnknown = ~TypeId{0};
    TypeId _typeId = kTypeUnknown;
    bool _isBehaviour = false;
};

}  // namespace engine
