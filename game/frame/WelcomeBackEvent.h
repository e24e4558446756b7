// WelcomeBackEvent: the player is back after time away (a start or a resume); the level
// controller's WelcomeBack() says what happened meanwhile. Raised by LevelController once
// the stations have caught up and any pay is saved.
// Depends on: engine/core/EventChannel.h.
#pragma once
#include "engine/core/EventChannel.h"

namespace game {

class WelcomeBackEvent : public engine::EventChannel<> {
public:
    // The game's one channel of this kind, per thread as EventManager's are.
    static WelcomeBackEvent& Channel();
};

}  // namespace game
