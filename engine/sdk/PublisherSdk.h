// PublisherSdk: stands in for the publisher's SDK. The game registers one ready
// listener and starts it with no parameters; the SDK reports ready exactly once,
// on the main thread, at the next frame. A world service: world.Get<PublisherSdk>().
#pragma once
#include <functional>

namespace engine {

class World;

class PublisherSdk {
public:
    explicit PublisherSdk(World& world) : _world(world) {}

    void SetOnReady(std::function<void()> listener) { _onReady = std::move(listener); }
    void Initialize();
    bool IsReady() const { return _ready; }
    int InitializeCalls() const { return _initializeCalls; }

private:
    World& _world;
    std::function<void()> _onReady;
    bool _ready = false;
    bool _pending = false;
    int _initializeCalls = 0;
};

}  // namespace engine
