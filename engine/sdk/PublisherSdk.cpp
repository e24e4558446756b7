#include "engine/sdk/PublisherSdk.h"

#include "engine/core/World.h"

namespace engine {

void PublisherSdk::Initialize() {
    ++_initializeCalls;
    if (_ready || _pending) return;  // one ready notification, however often it is started
    _pending = true;
    _world.Post([this] {
        _pending = false;
        _ready = true;
        if (_onReady) _onReady();
    });
}

}  // namespace engine
