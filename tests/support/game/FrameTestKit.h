// Test pieces for the game frame: controllers, screens and a listener that write what
// happens to them into one journal, and the sum of every channel's listeners (which
// must be back at zero when a test's world is gone).
#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/frame/BaseController.h"
#include "game/frame/BaseUI.h"
#include "game/frame/EventManager.h"
#include "game/frame/ListeningBehaviour.h"
#include "support/Journal.h"

namespace frame_test {

using testing_support::Journal;

// The channels are listed by hand, so one added to EventManager has to be added here too, or a
// listener left on it goes unnoticed. The sum tells that something is still listening, not on
// which channel.
inline std::size_t TotalListenerCount() {
    return game::EventManager::ControllersPopulatedEvent.ListenerCount() +
           game::EventManager::ControllersInitializedEvent.ListenerCount() +
           game::EventManager::UIsPopulatedEvent.ListenerCount() +
           game::EventManager::LevelLoadedEvent.ListenerCount() + game::EventManager::LevelStartEvent.ListenerCount() +
           game::EventManager::LevelSuccessEvent.ListenerCount() + game::EventManager::LevelFailEvent.ListenerCount() +
           game::EventManager::LevelResetEvent.ListenerCount() + game::EventManager::DownInputEvent.ListenerCount() +
           game::EventManager::DragInputEvent.ListenerCount() + game::EventManager::UpInputEvent.ListenerCount() +
           game::EventManager::EntityHoldInputEvent.ListenerCount() +
           game::EventManager::ShakeCameraEvent.ListenerCount() +
           game::EventManager::CurrencyChangedEvent.ListenerCount() +
           game::EventManager::WindmillCostChangedEvent.ListenerCount() +
           game::EventManager::IncomeCostChangedEvent.ListenerCount() +
           game::EventManager::FullChargerLostChargeEvent.ListenerCount();
}

// Writes "<object>.Init" and, as a listener, "<object>.ControllersPopulated".
class JournalController : public game::BaseController {
public:
    // The journal is borrowed and must outlive the controller. Sharing one journal between several
    // pieces is what makes their relative order comparable.
    explicit JournalController(Journal* journal) : _journal(journal) {}
    void Init() override { Note("Init"); }
    // Read only by ThirdController's Init, so it has to be set before that runs; the other
    // controllers here ignore it.
    bool failInInit = false;

protected:
    // The subclasses below inherit this, so each of them hears the populated event without
    // registering anything itself.
    void AddListeners(game::EventListeners& listeners) override {
        listeners.Add(game::EventManager::ControllersPopulatedEvent, &JournalController::OnControllersPopulated);
    }
    void OnControllersPopulated() { Note("ControllersPopulated"); }
    // Lines are told apart by the object's name, not by the controller's type, so two controllers
    // on objects of the same name write identical lines.
    void Note(const std::string& what) { _journal->push_back(GetGameObject().Name() + "." + what); }
    Journal* _journal;
};

// Three concrete controller types, and a subclass of one of them.
class FirstController : public JournalController {
public:
    using JournalController::JournalController;
};
// Adds no behaviour: it exists to be a distinct type, and the inherited constructor takes the
// journal.
class SecondController : public JournalController {
public:
    using JournalController::JournalController;
};
class ThirdController : public JournalController {
public:
    using JournalController::JournalController;
    void Init() override {
        // Noted before the throw, so the journal shows that this Init was reached even when it
        // fails.
        Note("Init");
        if (failInInit) throw std::runtime_error("ThirdController failed");
    }
};
// A type of its own that also converts to SecondController, so matching by exact type and matching
// by base class give different answers for it.
class DerivedSecondController : public SecondController {
public:
    using SecondController::SecondController;
};

// Writes the three start-up announcements as it hears them.
class StartUpRecorder : public game::ListeningBehaviour {
public:
    explicit StartUpRecorder(Journal* journal) : _journal(journal) {}

protected:
    // One handler per channel, so the order of lines in the journal is the order in which the
    // announcements reached this object.
    void AddListeners(game::EventListeners& listeners) override {
        listeners.Add(game::EventManager::ControllersPopulatedEvent, &StartUpRecorder::OnControllersPopulated);
        listeners.Add(game::EventManager::ControllersInitializedEvent, &StartUpRecorder::OnControllersInitialized);
        listeners.Add(game::EventManager::UIsPopulatedEvent, &StartUpRecorder::OnUIsPopulated);
    }

private:
    // These lines carry the channel's name and no object name, so "ControllersPopulatedEvent"
    // can't be confused with a controller's "<object>.ControllersPopulated" in the same journal.
    void OnControllersPopulated() { _journal->push_back("ControllersPopulatedEvent"); }
    void OnControllersInitialized() { _journal->push_back("ControllersInitializedEvent"); }
    void OnUIsPopulated() { _journal->push_back("UIsPopulatedEvent"); }
    Journal* _journal;
};

// Two screens; each shows itself on LevelSuccessEvent and hides on LevelLoadedEvent.
class JournalScreen : public game::BaseUI {
public:
    explicit JournalScreen(Journal* journal) : _journal(journal) {}

protected:
    void AddListeners(game::EventListeners& listeners) override {
        listeners.Add(game::EventManager::LevelLoadedEvent, &JournalScreen::OnLevelLoaded);
        listeners.Add(game::EventManager::LevelSuccessEvent, &JournalScreen::OnLevelSuccess);
    }
    void OnLevelLoaded() {
        // Written before Hide, so the line stands ahead of anything that hiding the screen may
        // write. OnLevelSuccess keeps the same order with Show.
        _journal->push_back(GetGameObject().Name() + ".LevelLoaded");
        Hide();
    }
    void OnLevelSuccess() {
        _journal->push_back(GetGameObject().Name() + ".LevelSuccess");
        Show();
    }
    Journal* _journal;
};
// Like ResultScreen, it differs from JournalScreen in type only, so two screens of different types
// can stand in one world.
class GameScreen : public JournalScreen {
public:
    using JournalScreen::JournalScreen;
};
class ResultScreen : public JournalScreen {
public:
    using JournalScreen::JournalScreen;
};

// A screen with its panel as a child object.
template <class Screen>
Screen& MakeScreen(engine::World& world, const std::string& name, Journal* journal) {
    auto& object = world.CreateGameObject(name);
    // The panel is a separate child, so it can be switched without touching the object that
    // carries the screen. A screen named "Result" gets a child "ResultPanel".
    auto& panel = world.CreateGameObject(name + "Panel", &object.GetTransform());
    // The journal goes on to the constructor, so Screen must be constructible from a Journal
    // pointer.
    auto& screen = object.AddComponent<Screen>(journal);
    // The panel is handed over only after the screen has been added, so nothing the screen runs
    // while being added can count on having it.
    screen.SetParentPanel(&panel.AddComponent<engine::RectTransform>());
    return screen;
}

}  // namespace frame_test
