// A whole game as `windcharge play` runs it: the embedded content's boot scene on a fresh
// data folder, ticked at a fixed frame on a 1280x720 screen until the first level is
// prepared. Tests add their own handles (a console, fingers) around it.
#pragma once
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/PlayWorld.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/ui/Screen.h"
#include "game/levels/LevelController.h"

namespace game_testing {

class PlayedGame {
public:
    // Plays `content`, which outlives the game. Call Start() once the test's handles are on.
    PlayedGame(const engine::AssetDatabase& content, engine::WorldOptions options, double frame) : _frame(frame) {
        Make(content, std::move(options));
    }
    // Plays the embedded content, loaded for this game alone.
    PlayedGame(engine::WorldOptions options, double frame)
        : ownedContent(app::LoadPlayContent(std::nullopt)), _frame(frame) {
        Make(*ownedContent, std::move(options));
    }
    PlayedGame(const PlayedGame&) = delete;
    PlayedGame& operator=(const PlayedGame&) = delete;
    virtual ~PlayedGame() {
        world->Quit();
        world.reset();
    }

    // Ticks until the game scene has prepared the first level, and once more.
    void Start() {
        for (int frame = 0; frame < 200 && !Levels(); ++frame) Tick();
        if (!Levels()) throw std::runtime_error("the game scene never prepared a level");
        Tick();
    }
    void Tick() {
        engine::Screen::SetSize(*world, {1280, 720});
        world->Tick(_frame);
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += _frame) Tick();
    }
    game::LevelController* Levels() const {
        for (game::LevelController* levels : world->FindObjectsOfType<game::LevelController>())
            if (levels->LevelFacade()) return levels;
        return nullptr;
    }

    // The world's wall clock, unless the options name another.
    engine::ManualWallClock clock{engine::DateTime::FromCivil(2026, 5, 1)};
    std::unique_ptr<engine::AssetDatabase> ownedContent;
    std::unique_ptr<engine::World> world;

private:
    void Make(const engine::AssetDatabase& content, engine::WorldOptions options) {
        if (!options.wallClock) options.wallClock = &clock;
        world = app::MakePlayWorld(content, std::move(options));
    }

    double _frame;
};

}  // namespace game_testing
