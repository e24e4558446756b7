// Level 1 of the embedded content with a full board, as the render benchmarks and the
// logic's memory benchmark play it: every windmill point holding a windmill (levels 1 to
// 5 in turn), then a few seconds of play so that stations fill and cars come to charge.
#pragma once
#include <stdexcept>

#include "engine/core/World.h"
#include "engine/ui/Screen.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelFacade.h"
#include "game/windmills/EntityController.h"
#include "game/windmills/Windmill.h"

namespace bench_support {

constexpr double FullBoardStep = 1.0 / 60;
constexpr glm::ivec2 FullBoardSize{1280, 720};

inline game::LevelController* PlayedLevel(engine::World& world) {
    for (game::LevelController* levels : world.FindObjectsOfType<game::LevelController>())
        if (levels->LevelFacade()) return levels;
    return nullptr;
}

inline void FillTheBoard(engine::World& world) {
    for (int frame = 0; frame < 300 && !PlayedLevel(world); ++frame) world.Tick(FullBoardStep);
    game::LevelController* levels = PlayedLevel(world);
    if (!levels) throw std::runtime_error("the game scene never prepared a level");
    game::EntityController& entities = levels->EntityController();
    for (std::size_t i = entities.Windmills().size(); i < levels->LevelFacade()->WindmillPoints.size(); ++i)
        entities.SpawnWindmill(nullptr);
    int level = 0;
    for (const auto& windmill : entities.Windmills()) windmill->SetLevel(1 + level++ % 5);
    for (int frame = 0; frame < 240; ++frame) {
        engine::Screen::SetSize(world, FullBoardSize);
        world.Tick(FullBoardStep);
    }
}

}  // namespace bench_support
