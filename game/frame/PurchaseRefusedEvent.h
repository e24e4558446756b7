// PurchaseRefusedEvent: a purchase button was pressed that the currency cannot pay for
// (raised by BuyButton, which shakes; the soft "no" of the sounds listens). The channel itself lives
// with the other feedback channels (FeedbackEvents::PurchaseRefusedEvent).
#pragma once
#include "engine/core/EventChannel.h"
#include "game/screens/BuyButtonKind.h"

namespace game {

class PurchaseRefusedEvent : public engine::EventChannel<BuyButtonKind> {};

}  // namespace game
