// FeedbackEvents: the channels of the moments the player should hear (a purchase, a drop,
// a merge, a payment...), raised where they happen and heard by the sounds
// (SoundManager). Like EventManager's, they are per thread, and raising one calls its
// listeners synchronously in the order they were added.
// Depends on: engine/core/EventChannel.h.
#pragma once
#include "engine/core/EventChannel.h"
#include "game/frame/PurchaseRefusedEvent.h"
#include "game/screens/BuyButtonKind.h"

namespace game {

class Entity;
class Charger;

class PurchasedEvent : public engine::EventChannel<BuyButtonKind> {};
class EntityDroppedEvent : public engine::EventChannel<Entity&> {};
class WindmillsSwappedEvent : public engine::EventChannel<Entity&> {};
class EntityMergedEvent : public engine::EventChannel<Entity&> {};
class CarPaidEvent : public engine::EventChannel<Charger&> {};
class ChargerFullEvent : public engine::EventChannel<Charger&> {};
class StageButtonShownEvent : public engine::EventChannel<> {};

class FeedbackEvents {
public:
    FeedbackEvents() = delete;

    // A purchase went through (the price was taken).
    static thread_local game::PurchasedEvent PurchasedEvent;
    // A purchase button was pressed that the currency cannot pay for.
    static thread_local game::PurchaseRefusedEvent PurchaseRefusedEvent;
    // A held entity was let go and settles on a point (its own or another).
    static thread_local game::EntityDroppedEvent EntityDroppedEvent;
    // A dropped windmill took the place of another, which moved to the first's point.
    static thread_local game::WindmillsSwappedEvent WindmillsSwappedEvent;
    // An entity rose a level by a merge, raised once the merge is through (a windmill's is
    // counted in the level's tally and the player's highest windmill by then); the payload
    // is the one that stays, at its new level. The sound, the tips and the "NEW WINDMILL!"
    // moment listen.
    static thread_local game::EntityMergedEvent EntityMergedEvent;
    // A station's car paid the charge income.
    static thread_local game::CarPaidEvent CarPaidEvent;
    // A station became full.
    static thread_local game::ChargerFullEvent ChargerFullEvent;
    // The next-level button came into view.
    static thread_local game::StageButtonShownEvent StageButtonShownEvent;
};

}  // namespace game
