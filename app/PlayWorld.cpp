#include "app/PlayWorld.h"

#include "app/DemoWorld.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/Scene.h"
#include "engine/haptics/DesktopHapticsBackend.h"
#include "engine/haptics/Haptics.h"
#include "engine/input/Fingers.h"
#include "engine/ui/UiSystem.h"
#include "platform/render/WorldRenderer.h"

namespace app {

std::unique_ptr<engine::World> MakePlayWorld(const engine::AssetDatabase& content, engine::WorldOptions options) {
    auto world = std::make_unique<engine::World>(std::move(options));
    content.RegisterScenes(*world);
    if (content.Get<engine::SceneList>(engine::AssetDatabase::kSceneList)->Scenes.empty())
        world->RegisterScene(0, "Demo", [](engine::World& w) { DemoWorld::Build(w); });
    world->LoadSceneNow(0);
    return world;
}

void ConnectFrontEnd(engine::World& world, platform::WorldRenderer& renderer) {
    engine::World* w = &world;
    world.Get<engine::Fingers>().SetUiHitTest(
        [w](glm::vec2 point) { return w->Get<engine::UiSystem>().IsPointerOverUI(point); });
    world.Get<engine::Haptics>().UseBackend<engine::DesktopHapticsBackend>(
        [&renderer](const engine::HapticPulse& pulse) { renderer.ShowHapticCue(pulse); });
}

}  // namespace app
