#include "game/frame/WelcomeBackEvent.h"

WelcomeBackEvent& WelcomeBackEvent::Channel() {
    static thread_local WelcomeBackEvent channel;
    return channel;
}
