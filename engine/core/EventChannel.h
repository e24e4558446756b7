// EventChannel: an announcement that carries nothing or one payload, heard by an
// ordered list of listeners. A listener is a receiver object and one of its methods;
// the pair is its identity, so removing names the same two again.
//
//   class LevelLoadedEvent : public engine::EventChannel<> {};
//   channel.AddListener(screen, &IngameUI::OnLevelLoaded);
//   channel.Raise();
//
// Raise calls the listeners synchronously, in the order they were added. Changes made
// by a listener during a raise are safe: a listener removed during the raise is not
// called by it any more (its receiver may be gone by then), and one added during the
// raise is first called by the next raise. No locking: one thread uses a channel.
#pragma once
#include <cstddef>
#include <cstring>
#include <iterator>
#include <typeindex>
#include <vector>

namespace engine {

template <class... Args>
class EventChannel {
    static_assert(sizeof...(Args) <= 1, "a channel carries nothing or one payload");

public:
    template <class R>
    using Handler = void (R::*)(Args...);

    constexpr EventChannel() = default;
    EventChannel(const EventChannel&) = delete;
    EventChannel& operator=(const EventChannel&) = delete;

    template <class R>
    void AddListener(R& receiver, Handler<R> handler) {
        _listeners.push_back(MakeListener(receiver, handler));
    }

    // Removes the most recent registration of this receiver and handler, if any.
    template <class R>
    void RemoveListener(R& receiver, Handler<R> handler) {
        const Listener key = MakeListener(receiver, handler);
        for (auto it = _listeners.rbegin(); it != _listeners.rend(); ++it) {
            if (it->removed || !it->SameAs(key)) continue;
            if (_raising > 0) {
                it->removed = true;  // the raise in progress skips it; compacted afterwards
                _holes = true;
            } else {
                _listeners.erase(std::next(it).base());
            }
            return;
        }
    }

    template <class R>
    bool HasListener(R& receiver, Handler<R> handler) const {
        const Listener key = MakeListener(receiver, handler);
        for (const Listener& l : _listeners)
            if (!l.removed && l.SameAs(key)) return true;
        return false;
    }

    std::size_t ListenerCount() const {
        std::size_t count = 0;
        for (const Listener& l : _listeners) count += l.removed ? 0 : 1;
        return count;
    }

    void Raise(Args... args) {
        struct Depth {
            EventChannel* channel;
            explicit Depth(EventChannel* c) : channel(c) { ++channel->_raising; }
            ~Depth() {
                if (--channel->_raising == 0 && channel->_holes) channel->Compact();
            }
        } depth(this);
        // Listeners added during the raise sit past `count` and wait for the next one.
        const std::size_t count = _listeners.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Copy: a listener may add others, which can move the list.
            const Listener listener = _listeners[i];
            if (!listener.removed) listener.invoke(listener, args...);
        }
    }

private:
    // Room for a pointer to a member function of any class without virtual bases.
    using HandlerBytes = unsigned char[2 * sizeof(void*)];

    struct Listener {
        void* receiver;
        std::type_index receiverType;
        alignas(void*) HandlerBytes handler;
        void (*invoke)(const Listener&, Args...);
        bool removed;

        bool SameAs(const Listener& other) const {
            return receiver == other.receiver && receiverType == other.receiverType &&
                   std::memcmp(handler, other.handler, sizeof handler) == 0;
        }
    };

    template <class R>
    static Listener MakeListener(R& receiver, Handler<R> handler) {
        static_assert(sizeof(Handler<R>) <= sizeof(HandlerBytes), "handler pointer too large");
        Listener l{static_cast<void*>(&receiver), typeid(R), {}, &Invoke<R>, false};
        std::memcpy(l.handler, &handler, sizeof handler);
        return l;
    }

    template <class R>
    static void Invoke(const Listener& l, Args... args) {
        Handler<R> handler;
        std::memcpy(&handler, l.handler, sizeof handler);
        (static_cast<R*>(l.receiver)->*handler)(args...);
    }

    void Compact() {
        std::erase_if(_listeners, [](const Listener& l) { return l.removed; });
        _holes = false;
    }

    std::vector<Listener> _listeners;
    int _raising = 0;
    bool _holes = false;
};

}  // namespace engine
