// StateDump: the game state a scripted run writes on `dump`, as JSON (the level, the
// currency, the prices, the stations, the windmills and the screens shown). The fields
// are listed in docs/scripting.md. Depends on: LevelController, EntityController, Charger,
// Windmill, UIManager, nlohmann-json.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class World;
}

namespace scripting {

class StateDump {
public:
    // Throws std::runtime_error when the world plays no level (no LevelController).
    static nlohmann::json Capture(engine::World& world);
    // The JSON text written to files and standard output: indented, one trailing newline.
    static std::string Text(engine::World& world);
};

}  // namespace scripting
