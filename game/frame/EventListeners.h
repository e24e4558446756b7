// EventListeners: the channel registrations one behaviour holds, kept so that exactly
// what was added is removed again. ListeningBehaviour owns one and empties it before
// every OnDisable; its destructor empties it too, so no channel ever keeps a
// receiver that is gone.
//
// Depends on: engine/core/EventChannel.h, engine/core/Behaviour.h.
#pragma once
#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EventChannel.h"
#include "game/frame/TypeName.h"

namespace game {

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
        Registration r{&Remove<R, Args...>, &channel, &receiver, {}};
        static_assert(sizeof handler <= sizeof r.handler, "handler pointer too large");
        std::memcpy(r.handler, &handler, sizeof handler);
        _registrations.push_back(r);
    }

    // Removes every registration, the latest first.
    void RemoveAll() {
        while (!_registrations.empty()) {
            const Registration r = _registrations.back();
            _registrations.pop_back();
            r.remove(r);
        }
    }

    std::size_t Count() const { return _registrations.size(); }

private:
    // What one Add did, kept without allocating: the channel, receiver and handler with
    // their types erased, and the function that knows them again.
    struct Registration {
        void (*remove)(const Registration&);
        void* channel;
        void* receiver;
        alignas(void*) unsigned char handler[2 * sizeof(void*)];
    };

    template <class R, class... Args>
    static void Remove(const Registration& r) {
        void (R::*handler)(Args...);
        std::memcpy(&handler, r.handler, sizeof handler);
        static_cast<engine::EventChannel<Args...>*>(r.channel)->RemoveListener(*static_cast<R*>(r.receiver), handler);
    }

    engine::Behaviour& _owner;
    std::vector<Registration> _registrations;
};

}  // namespace game
