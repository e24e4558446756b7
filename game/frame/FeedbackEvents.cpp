#include "game/frame/FeedbackEvents.h"

namespace game {

thread_local ::PurchasedEvent FeedbackEvents::PurchasedEvent;
thread_local ::PurchaseRefusedEvent FeedbackEvents::PurchaseRefusedEvent;
thread_local ::EntityDroppedEvent FeedbackEvents::EntityDroppedEvent;
thread_local ::WindmillsSwappedEvent FeedbackEvents::WindmillsSwappedEvent;
thread_local ::EntityMergedEvent FeedbackEvents::EntityMergedEvent;
thread_local ::CarPaidEvent FeedbackEvents::CarPaidEvent;
thread_local ::ChargerFullEvent FeedbackEvents::ChargerFullEvent;
thread_local ::StageButtonShownEvent FeedbackEvents::StageButtonShownEvent;

}  // namespace game
