/*
 * Keeps one channel object per thread, built on that thread's first call.
 */
#include "game/frame/WelcomeBackEvent.h"

namespace game {

WelcomeBackEvent& WelcomeBackEvent::Channel() {
    static thread_local WelcomeBackEvent channel;
    return channel;
}

}  // namespace game
