// Singleton<T>: the one-instance base of the game's two registries (ControllerHub,
// UIManager). The first T created registers itself as the instance; a later one
// destroys its own scene object. Both survive scene loads.
//
// The instance is per thread (thread_local): each world runs on its own thread, and
// parallel simulations must each find their own registries. It is forgotten when the
// instance is destroyed, so a world built later on the same thread never sees a
// registry of an earlier one.
//
// Depends on: engine/core (Behaviour, Ref, World).
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace game {

template <class T>
class Singleton : public engine::Behaviour {
public:
    // The registered instance, or null; it never makes one.
    static T* Instance() { return _instance.Get(); }

protected:
    // The creation step. Subclasses may run it again; for the registered instance
    // that only marks its scene object, again, to survive scene loads.
    void Awake() override {
        T* own = GetComponent<T>();
        if (!_instance)
            _instance = own;
        else if (_instance.Get() != own)
            GetWorld().Destroy(GetGameObject());  // a duplicate: the first keeps its registry
        GetWorld().DontDestroyOnLoad(GetGameObject());
    }

    // Subclasses that override OnDestroy call this one.
    void OnDestroy() override {
        if (static_cast<engine::Behaviour*>(_instance.Get()) == this) _instance.Reset();
    }

    bool IsInstance() const { return static_cast<const engine::Behaviour*>(_instance.Get()) == this; }

private:
    static inline thread_local engine::Ref<T> _instance;
};

}  // namespace game
