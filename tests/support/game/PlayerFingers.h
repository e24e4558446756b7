// A player's finger in whole-game tests, through the window's own path (app::FeedTouch): a
// tap on a control where the UI draws it, and a windmill picked up, dragged onto another
// point as the main camera shows them, and lifted. `Game` is a test fixture with `world` (a
// pointer to the World), `Tick()` (one frame) and `Run(seconds)`.
#pragma once
#include <optional>
#include <stdexcept>
#include <vector>

#include <glm/glm.hpp>

#include "app/PlayWorld.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelFacade.h"
#include "game/windmills/WindmillPoint.h"
#include "platform/input/RawTouch.h"

namespace testing_support {

template <class Game>
void TapControl(Game& game, const engine::GameObject& target) {
    std::optional<glm::vec2> centre;
    for (const engine::UiDrawItem& item : game.world->template Get<engine::UiSystem>().DrawList())
        if (item.graphic && &item.graphic->GetGameObject() == &target) centre = item.screenRect.Center();
    if (!centre) throw std::out_of_range("button " + target.Name() + " is not on the screen");
    app::FeedTouch(*game.world, {platform::RawTouch::Down, 0, centre->x, centre->y});
    game.Tick();
    app::FeedTouch(*game.world, {platform::RawTouch::Up, 0, centre->x, centre->y});
    game.Tick();
}

// Held past the hold time before it moves, lifted a frame after it arrives.
template <class Game>
void DragWindmill(Game& game, const game::WindmillPoint& from, const game::WindmillPoint& to) {
    const engine::Camera& camera = *engine::Camera::Main(*game.world);
    const glm::vec2 a(camera.WorldToScreenPoint(from.GetTransform().Position()));
    const glm::vec2 b(camera.WorldToScreenPoint(to.GetTransform().Position()));
    app::FeedTouch(*game.world, {platform::RawTouch::Down, 1, a.x, a.y});
    game.Run(0.5);
    for (int step = 1; step <= 8; ++step) {
        const glm::vec2 at = glm::mix(a, b, step / 8.0f);
        app::FeedTouch(*game.world, {platform::RawTouch::Move, 1, at.x, at.y});
        game.Tick();
    }
    game.Tick();
    app::FeedTouch(*game.world, {platform::RawTouch::Up, 1, b.x, b.y});
    game.Run(1);
}

// The level's points that hold a windmill, in board order.
inline std::vector<game::WindmillPoint*> OccupiedPoints(const game::LevelController& levels) {
    std::vector<game::WindmillPoint*> points;
    for (const auto& point : levels.LevelFacade()->WindmillPoints)
        if (point->Windmill) points.push_back(point.Get());
    return points;
}

}  // namespace testing_support
