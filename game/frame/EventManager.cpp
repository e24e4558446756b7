#include "game/frame/EventManager.h"

namespace game {

// One definition per channel, in declaration order, so they are created in that order.
thread_local ::ControllersPopulatedEvent EventManager::ControllersPopulatedEvent;
thread_local ::ControllersInitializedEvent EventManager::ControllersInitializedEvent;
thread_local ::UIsPopulatedEvent EventManager::UIsPopulatedEvent;
thread_local ::LevelLoadedEvent EventManager::LevelLoadedEvent;
thread_local ::LevelStartEvent EventManager::LevelStartEvent;
thread_local ::LevelSuccessEvent EventManager::LevelSuccessEvent;
thread_local ::LevelFailEvent EventManager::LevelFailEvent;
thread_local ::LevelResetEvent EventManager::LevelResetEvent;
thread_local ::DownInputEvent EventManager::DownInputEvent;
thread_local ::DragInputEvent EventManager::DragInputEvent;
thread_local ::UpInputEvent EventManager::UpInputEvent;
thread_local ::EntityHoldInputEvent EventManager::EntityHoldInputEvent;
thread_local ::ShakeCameraEvent EventManager::ShakeCameraEvent;
thread_local ::CurrencyChangedEvent EventManager::CurrencyChangedEvent;
thread_local ::WindmillCostChangedEvent EventManager::WindmillCostChangedEvent;
thread_local ::IncomeCostChangedEvent EventManager::IncomeCostChangedEvent;
thread_local ::FullChargerLostChargeEvent EventManager::FullChargerLostChargeEvent;

}  // namespace game
