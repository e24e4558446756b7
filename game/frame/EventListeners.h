// EventListeners: the channel registrations one behaviour holds, kept so that exactly
// what was added is removed again. ListeningBehaviour owns one and empties it before
// every OnDisable; its destructor empties it too, so no channel ever keeps a
// receiver that is gone.
//
// Depends on: engine/core/EventChannel.h, engine/core/Behaviour.h.
#pragma once
#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EventChannel.h"
#include "game/frame/TypeName.h"

class EventListeners {
public:
    explicit EventListeners(engine::Behaviour& owner) : _owner(owner) {}
    ~EventListeners() { RemoveAll(); }
    EventListeners(const EventListeners&) = delete;
    EventListeners& operator=(const EventListeners&) = delete;

    // Listens with a method of the owning behaviour.
    template <class R, class... Args>
    void Add(engine::EventChannel<Args...>& channel, void (R::*handler)(Args...)) {
        R* receiver = dynamic_cast<R*>(&_owner);
        if (!receiver)
            throw std::logic_error(TypeName(typeid(_owner)) + " cannot listen with a method of " + TypeName(typeid(R)));
        Add(channel, *receiver, handler);
    }

    // Listens with a method of another object that lives as long as the owner.
    template <class R, class... Args>
    void Add(engine::EventChannel<Args...>& channel, R& receiver, void (R::*handler)(Args...)) {
        if (channel.HasListener(receiver, handler))
            throw std::logic_error(TypeName(typeid(_owner)) + " adds a listener of " + TypeName(typeid(R)) +
                                   " that is already on the channel");
        channel.AddListener(receiver, handler);
        _removers.push_back([&channel, &receiver, handler] { channel.RemoveListener(receiver, handler); });
    }

    // Removes every registration, the latest first.
    void RemoveAll() {
        while (!_removers.empty()) {
            auto remove = std::move(_removers.back());
            _removers.pop_back();
            remove();
        }
    }

    std::size_t Count() const { return _removers.size(); }

private:
    engine::Behaviour& _owner;
    std::vector<std::function<void()>> _removers;
};
