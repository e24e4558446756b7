// ListeningBehaviour: the one way a component of the game listens to the channels of
// EventManager. A subclass declares what it hears in AddListeners; the base adds
// those listeners right before every OnEnable and removes all of them right before
// every OnDisable (which also comes before destruction). Subclasses may override
// OnEnable and OnDisable freely: the brackets come from the engine, not from them,
// so no component can forget the removal.
//
//   void AddListeners(EventListeners& listeners) override {
//       BaseUI::AddListeners(listeners);                 // keep the base's listeners
//       listeners.Add(EventManager::LevelLoadedEvent, &IngameUI::OnLevelLoaded);
//   }
//
// Depends on: EventListeners, engine/core/Behaviour.h.
#pragma once
#include "engine/core/Behaviour.h"
#include "game/frame/EventListeners.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class ListeningBehaviour : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<ListeningBehaviour>& type);

protected:
    virtual void AddListeners(EventListeners& /*listeners*/) {}

private:
    void BeforeOnEnable() final { AddListeners(_listeners); }
    void BeforeOnDisable() final { _listeners.RemoveAll(); }

    EventListeners _listeners{*this};
};

}  // namespace game
