/*
 * Gives each thread its own set of the game's channels, so a raise reaches only listeners added on
 * the same thread. A new channel needs its declaration in the class and a definition here, at the
 * matching place.
 */
#include "game/frame/EventManager.h"

namespace game {

// One definition per channel, in declaration order, so they are created in that order.
thread_local game::ControllersPopulatedEvent EventManager::ControllersPopulatedEvent;
thread_local game::ControllersInitializedEvent EventManager::ControllersInitializedEvent;
thread_local game::UIsPopulatedEvent EventManager::UIsPopulatedEvent;
thread_local game::LevelLoadedEvent EventManager::LevelLoadedEvent;
thread_local game::LevelStartEvent EventManager::LevelStartEvent;
thread_local game::LevelSuccessEvent EventManager::LevelSuccessEvent;
thread_local game::LevelFailEvent EventManager::LevelFailEvent;
thread_local game::LevelResetEvent EventManager::LevelResetEvent;
// The finger channels pass their record by const reference, so a listener copies whatever it needs
// after its handler returns.
thread_local game::DownInputEvent EventManager::DownInputEvent;
thread_local game::DragInputEvent EventManager::DragInputEvent;
thread_local game::UpInputEvent EventManager::UpInputEvent;
thread_local game::EntityHoldInputEvent EventManager::EntityHoldInputEvent;
thread_local game::ShakeCameraEvent EventManager::ShakeCameraEvent;
// No payload from here on: a listener has to read the new value itself.
thread_local game::CurrencyChangedEvent EventManager::CurrencyChangedEvent;
thread_local game::WindmillCostChangedEvent EventManager::WindmillCostChangedEvent;
thread_local game::IncomeCostChangedEvent EventManager::IncomeCostChangedEvent;
thread_local game::FullChargerLostChargeEvent EventManager::FullChargerLostChargeEvent;

}  // namespace game
