/*
 * Starts the publisher SDK from the boot scene and swaps in the game scene once the SDK calls
 * back.
 */
#include "game/frame/GameSceneLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/sdk/PublisherSdk.h"

namespace game {

void GameSceneLoader::Describe(engine::TypeBuilder<GameSceneLoader>& type) {
    type.Base<engine::Behaviour>().Component().Method("OnHalcyonLanternReady", &GameSceneLoader::OnHalcyonLanternReady);
}

void GameSceneLoader::Awake() {
    auto& sdk = GetWorld().Get<engine::PublisherSdk>();
    // The callback holds a Ref, not a bare this, because it can outlive the loader; the Ref then
    // tests false.
    sdk.SetOnReady([self = engine::Ref<GameSceneLoader>(this)] {
        if (self)
            self->OnHalcyonLanternReady();
        else
            engine::Log::Warning(
                "The publisher SDK reported ready after the boot scene's GameSceneLoader was destroyed");
    });
    // Comes after SetOnReady so that a ready report made during Initialize still finds the
    // callback.
    sdk.Initialize();
}

void GameSceneLoader::OnHalcyonLanternReady() { GetWorld().LoadScene(GameSceneBuildIndex); }

}  // namespace game
