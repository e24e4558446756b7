/*
 * Defines the per-thread channels for audible moments; listeners run inside the raise, before the
 * raiser continues.
 */
#include "game/frame/FeedbackEvents.h"

namespace game {

thread_local game::PurchasedEvent FeedbackEvents::PurchasedEvent;
thread_local game::PurchaseRefusedEvent FeedbackEvents::PurchaseRefusedEvent;
// Entity and Charger payloads are references to the live object, not copies, so a handler sees its
// current state.
thread_local game::EntityDroppedEvent FeedbackEvents::EntityDroppedEvent;
thread_local game::WindmillsSwappedEvent FeedbackEvents::WindmillsSwappedEvent;
thread_local game::EntityMergedEvent FeedbackEvents::EntityMergedEvent;
thread_local game::CarPaidEvent FeedbackEvents::CarPaidEvent;
thread_local game::ChargerFullEvent FeedbackEvents::ChargerFullEvent;
thread_local game::StageButtonShownEvent FeedbackEvents::StageButtonShownEvent;

}  // namespace game
