// Test pieces for components authored as content: every type registered, and a small
// content set in memory whose templates are copied into a world.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/animation/AnimationTypes.h"
#include "engine/cameras/CameraTypes.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentSource.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/effects/EffectTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"

namespace content_test {

// The game's types, the engine's with them.
inline void RegisterEveryType() { game::RegisterGameTypes(); }

// Files by path; the database loads them all at once (and throws with every problem).
class Content {
public:
    explicit Content(std::map<std::string, std::string> files)
        : _source((RegisterEveryType(), std::move(files))),
          _database(std::make_unique<engine::AssetDatabase>(_source)) {}

    engine::GameObject& Instantiate(engine::World& world, const std::string& templatePath,
                                    engine::Transform* parent = nullptr) {
        return _database->Get<engine::Template>(templatePath)->Instantiate(world, parent);
    }
    engine::AssetDatabase& Database() { return *_database; }

private:
    engine::MemoryContentSource _source;
    std::unique_ptr<engine::AssetDatabase> _database;
};

}  // namespace content_test
