/*
 * Checks that DescribeEffectTypes fills the global registry so that effect components can be made,
 * called and related by name. One test goes from a looked-up type to a live component and calls it
 * through a CallbackList; the other follows the renderers' base links. Both describe the types
 * themselves, so either can run alone, and describing them twice in one process has to work.
 */
#include "engine/effects/EffectTypes.h"

#include <gtest/gtest.h>

#include "engine/core/CallbackList.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/ParticleSystemRenderer.h"
#include "engine/effects/Rotator.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

TEST(EffectTypes, AreMadeByNameAndAnswerAuthoredCallbacks) {
    DescribeEffectTypes();
    World world;
    auto& propeller = world.CreateGameObject("Propeller");
    const TypeInfo* rotatorType = TypeRegistry::Global().Find("Rotator");
    ASSERT_NE(rotatorType, nullptr);
    // The reference form of dynamic_cast throws std::bad_cast if the name is tied to another
    // component type.
    auto& rotator = dynamic_cast<Rotator&>(rotatorType->addComponent(propeller));

    CallbackList onLevelEnd;
    onLevelEnd.Add(rotator, "SwitchOff");
    onLevelEnd.Invoke();
    EXPECT_FALSE(rotator.isOn);

    auto& fx = world.CreateGameObject("Fx").AddComponent<ParticleSystem>();
    // Stopped first, so that IsPlaying below can only be true because the callback ran.
    fx.Stop();
    CallbackList replay;
    replay.Add(fx, "Play");
    replay.Invoke();
    EXPECT_TRUE(fx.IsPlaying());
}

TEST(EffectTypes, RenderersShareTheirBaseSoOneLookupFindsEither) {
    DescribeEffectTypes();
    const TypeRegistry& types = TypeRegistry::Global();
    const TypeInfo& renderer = *types.Find("Renderer");
    EXPECT_TRUE(types.Find("ParticleSystemRenderer")->IsA(renderer));
    EXPECT_TRUE(types.Find("MeshRenderer")->IsA(renderer));
    EXPECT_TRUE(types.Find("Camera")->IsA(*types.Find("Behaviour")));
    EXPECT_FALSE(renderer.addComponent) << "the base alone is not a component to add";
    EXPECT_NE(types.Find("Material"), nullptr);
    EXPECT_NE(types.Find("Mesh"), nullptr);
}
