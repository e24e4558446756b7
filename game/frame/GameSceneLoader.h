// GameSceneLoader: the boot scene's one job. It starts the publisher SDK and, when the
// SDK reports ready, loads the game scene (build index 1) in place of the boot scene.
//
// Depends on: engine/sdk/PublisherSdk.h, engine/core/World.h.
#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

namespace game {

class GameSceneLoader : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<GameSceneLoader>& type);

    static constexpr int GameSceneBuildIndex = 1;

    // The SDK's ready notification.
    void OnHalcyonLanternReady();

protected:
    void Awake() override;
};

}  // namespace game
