/*
 * Checks the values that freshly built tween assets start with, and that the asset types are
 * registered by name with Tween as their base. Content that leaves a field out depends on these
 * defaults, so changing one alters how existing assets play.
 */
#include "game/tweens/tween/Tween.h"

#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "game/tweens/tween/DOAnchorMover.h"
#include "game/tweens/tween/DOJumper.h"
#include "game/tweens/tween/DOLookAt.h"
#include "game/tweens/tween/DOMover.h"
#include "game/tweens/tween/DOPather.h"
#include "game/tweens/tween/DORotator.h"
#include "game/tweens/tween/DOScaler.h"
#include "game/tweens/tween/DOSizeDelta.h"
#include "game/tweens/tween/TweenPlayerTypes.h"

using namespace game;

TEST(TweenAssets, StartWithTheirAuthoringDefaults) {
    // With a default Duration of 0, an asset has to be given a duration before its movement takes
    // any time.
    DOSizeDelta plain;  // no defaults of its own: the base's are all zero
    EXPECT_EQ(plain.Duration, 0);
    EXPECT_EQ(plain.Delay, 0);
    EXPECT_EQ(plain.Ease, engine::Ease::Unset);
    EXPECT_EQ(plain.LoopCount, 0);
    EXPECT_EQ(plain.LoopType, engine::LoopType::Restart);
    EXPECT_FALSE(plain.IgnoreTimeScale);

    // The generic lambda checks the same fields on four asset types without needing a common base
    // that declares them.
    const auto expectShakeDefaults = [](const auto& asset) {
        EXPECT_EQ(asset.Vibrato, 10);
        EXPECT_EQ(asset.Elasticity, 1);
        EXPECT_EQ(asset.Randomness, 90.0f);
        EXPECT_TRUE(asset.Fadeout);
        EXPECT_EQ(asset.Type, DOType::Default);
        EXPECT_FALSE(asset.From);
    };
    expectShakeDefaults(DOMover{});
    expectShakeDefaults(DORotator{});
    expectShakeDefaults(DOScaler{});
    expectShakeDefaults(DOAnchorMover{});
    EXPECT_EQ(DOLookAt{}.Up, glm::vec3(0, 1, 0));
    EXPECT_EQ(DOPather{}.Resolution, 10);
    // The four components are red, green, blue and alpha, so the default path colour is opaque
    // green.
    EXPECT_EQ(DOPather{}.PathColor, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(DOJumper{}.JumpCount, 0);
}

TEST(TweenAssets, RegisterUnderTheirNamesWithTweenAsBase) {
    // The descriptions have to be registered before the lookups, which search the global registry
    // by name.
    DescribeTweenPlayerTypes();
    const engine::TypeInfo* tween = engine::TypeRegistry::Global().Find("Tween");
    const engine::TypeInfo* mover = engine::TypeRegistry::Global().Find("DOMover");
    // ASSERT is used because both pointers are dereferenced below.
    ASSERT_NE(tween, nullptr);
    ASSERT_NE(mover, nullptr);
    EXPECT_TRUE(mover->IsA(*tween));
    EXPECT_TRUE(engine::TypeRegistry::Global().Find("DOPather")->IsA(*tween));
}
