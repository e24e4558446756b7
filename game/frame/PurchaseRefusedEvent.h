// PurchaseRefusedEvent: a buy button was pressed that the currency does not cover. The
// button shakes; the sound plays the "no". Raised by BuyButton with its kind.
// Depends on: engine/core/EventChannel.h.
#pragma once
#include "engine/core/EventChannel.h"

enum class BuyButtonKind { Windmill, Income, Stage };

class PurchaseRefusedEvent : public engine::EventChannel<BuyButtonKind> {
public:
    // The game's one channel of this kind, per thread as EventManager's are.
    static PurchaseRefusedEvent& Channel();
};
