// Template: a hierarchy of scene objects authored once and copied many times (a level,
// a windmill, an indicator). A copy is built under a parent at the template's local
// placement, and every reference inside it points into the copy, not into the template.
// References to assets are shared with the template.
#pragma once
#include <type_traits>

#include "engine/content/Asset.h"
#include "engine/content/Prototype.h"
#include "engine/content/ReadContext.h"
#include "engine/core/GameObject.h"

namespace engine {

class Template final : public Asset {
public:
    // The copy's root. Awake and OnEnable of its behaviours run once every field is set.
    GameObject& Instantiate(World& world, Transform* parent = nullptr) const;
    // The copy's root component of type T (the root itself for GameObject, its transform
    // for Transform); null when the root has none (the copy is made all the same).
    template <class T>
    T* Instantiate(World& world, Transform* parent = nullptr) const {
        GameObject& root = Instantiate(world, parent);
        if constexpr (std::is_same_v<T, GameObject>)
            return &root;
        else if constexpr (std::is_same_v<T, Transform>)
            return &root.GetTransform();
        else
            return root.GetComponent<T>();
    }

    // Whether the root (the object, its transform or one of its components) passes `accepts`.
    bool RootAccepts(NodeFilter accepts) const;
    const Prototype& GetPrototype() const { return _prototype; }

private:
    friend class ContentLoader;
    Prototype _prototype;
};

}  // namespace engine
