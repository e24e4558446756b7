/*
 * Each thread builds its own channel on its first call.
 */
#include "game/frame/PurchaseRefusedEvent.h"

PurchaseRefusedEvent& PurchaseRefusedEvent::Channel() {
    static thread_local PurchaseRefusedEvent channel;
    return channel;
}
