// EventManager: the game's seventeen announcement channels. Components never call
// each other to announce something; they raise a channel, and whoever cares listens.
// Listeners are added while a component is enabled (see ListeningBehaviour), and a
// raise calls them synchronously in the order they were added.
//
// The channels are per thread (thread_local), not per process: each world runs on
// one thread, and parallel simulations on other threads must never hear each other.
// They exist from the thread's start to its end, all created together, in the order
// declared below, and are never cleared or replaced.
//
// The records the input and camera channels carry are declared here, beside them.
//
// Depends on: engine/core/EventChannel.h, GLM.
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/EventChannel.h"

namespace game {

class Entity;

// What DownInputEvent tells about a finger that went down.
struct DownInputData {
    // The finger is over a screen control.
    bool IsOverGUI = false;
};

// What DragInputEvent tells about a finger that moved.
struct DragInputData {
    // The world point under the finger on the ground layer.
    glm::vec3 WorldPosition{0, 0, 0};
    // The finger's id (engine::Finger::Index): with two fingers down, the drags of each.
    int FingerId = 0;
};

// What UpInputEvent tells about a finger that went up.
struct UpInputData {
    // The finger is over a screen control.
    bool IsOverGUI = false;
    // The finger's id (engine::Finger::Index).
    int FingerId = 0;
};

// How ShakeCameraEvent asks the gameplay camera to shake.
struct ShakeCameraData {
    // Noise amplitude while the camera shakes.
    float Intensity = 0;
    // Duration of the shake in seconds of real time.
    float Time = 0;
};

class ControllersPopulatedEvent : public engine::EventChannel<> {};
class ControllersInitializedEvent : public engine::EventChannel<> {};
class UIsPopulatedEvent : public engine::EventChannel<> {};
class LevelLoadedEvent : public engine::EventChannel<> {};
class LevelStartEvent : public engine::EventChannel<> {};
class LevelSuccessEvent : public engine::EventChannel<> {};
class LevelFailEvent : public engine::EventChannel<> {};
class LevelResetEvent : public engine::EventChannel<> {};
class DownInputEvent : public engine::EventChannel<const DownInputData&> {};
class DragInputEvent : public engine::EventChannel<const DragInputData&> {};
class UpInputEvent : public engine::EventChannel<const UpInputData&> {};
class EntityHoldInputEvent : public engine::EventChannel<Entity&> {};
class ShakeCameraEvent : public engine::EventChannel<const ShakeCameraData&> {};
class CurrencyChangedEvent : public engine::EventChannel<> {};
class WindmillCostChangedEvent : public engine::EventChannel<> {};
class IncomeCostChangedEvent : public engine::EventChannel<> {};
class FullChargerLostChargeEvent : public engine::EventChannel<> {};

class EventManager {
public:
    EventManager() = delete;

    // The registry of controllers is complete (raised by ControllerHub).
    static thread_local game::ControllersPopulatedEvent ControllersPopulatedEvent;
    // Every controller has been initialised (raised by ControllerHub).
    static thread_local game::ControllersInitializedEvent ControllersInitializedEvent;
    // The registry of screens is complete (raised by UIManager).
    static thread_local game::UIsPopulatedEvent UIsPopulatedEvent;
    static thread_local game::LevelLoadedEvent LevelLoadedEvent;
    static thread_local game::LevelStartEvent LevelStartEvent;
    static thread_local game::LevelSuccessEvent LevelSuccessEvent;
    static thread_local game::LevelFailEvent LevelFailEvent;
    // Raised after the level's objects are destroyed.
    static thread_local game::LevelResetEvent LevelResetEvent;
    static thread_local game::DownInputEvent DownInputEvent;
    // Raised on every update of a finger.
    static thread_local game::DragInputEvent DragInputEvent;
    static thread_local game::UpInputEvent UpInputEvent;
    // A finger held still has selected an entity that was not already held.
    static thread_local game::EntityHoldInputEvent EntityHoldInputEvent;
    static thread_local game::ShakeCameraEvent ShakeCameraEvent;
    static thread_local game::CurrencyChangedEvent CurrencyChangedEvent;
    static thread_local game::WindmillCostChangedEvent WindmillCostChangedEvent;
    static thread_local game::IncomeCostChangedEvent IncomeCostChangedEvent;
    static thread_local game::FullChargerLostChargeEvent FullChargerLostChargeEvent;
};

}  // namespace game
