#include "game/screens/AtmosphereController.h"

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "support/game/PlayedLevel.h"

using screens_test::PlayedLevel;

namespace {

float Blend(const PlayedLevel& played) {
    return played.atmosphere->GetComponent<engine::Animator>()->GetFloat(
        engine::Animator::StringToHash("AtmosphereBlend"));
}

// Spends down to `currency` and lets the blend settle.
void SettleAt(PlayedLevel& played, int currency) {
    ASSERT_TRUE(played.levels->Purchase(played.levels->Currency() - currency));
    for (int frame = 0; frame < 600; ++frame) played.world->Tick(0.1);
}

}  // namespace

TEST(Atmosphere, FollowsTheCurrencyThroughItsBoundsAndFallsBackAboveTheFifthStage) {
    PlayedLevel played({.initialCurrency = 400000});
    struct Case {
        int currency;
        float blend;
    };
    // Downwards, by spending: each bound moves the blend back down.
    for (const Case& c : {Case{330001, 4}, Case{330000, 0}, Case{170001, 0}, Case{170000, 4}, Case{50001, 4},
                          Case{50000, 3}, Case{5000, 2}, Case{1000, 1}, Case{101, 1}, Case{100, 0}}) {
        SettleAt(played, c.currency);
        EXPECT_EQ(played.atmosphere->Currency(), c.currency);
        EXPECT_NEAR(Blend(played), c.blend, 1e-3) << c.currency;
    }
}

// The blend one second after a level starts with `currency`.
float BlendAfterOneSecond(int currency) {
    PlayedLevel played({.initialCurrency = currency});
    for (int frame = 0; frame < 10; ++frame) played.world->Tick(0.1);
    return Blend(played);
}

TEST(Atmosphere, TheStepsTowardsTheLastLookAreSlower) {
    const float fast = BlendAfterOneSecond(50000);  // towards 3, damping 3
    const float slow = BlendAfterOneSecond(50001);  // towards 4, damping 10
    EXPECT_GT(fast / 3, slow / 4) << "after one second the slow one has come a smaller part of the way";
    EXPECT_GT(slow, 0);
    EXPECT_LT(slow, 4);
}

// The sun is looked for in the level's hierarchy only when that hierarchy may have changed:
// a light that comes, a sun that turns inactive or goes, each shows from the next frame.
TEST(Atmosphere, TheSunIsFoundAgainWhenALightComesOrTheSunGoes) {
    PlayedLevel played;
    played.atmosphere->SunTint = {1, 1, 1, 0.5f};
    engine::Transform& level = played.levels->LevelFacade()->GetTransform();
    auto light = [&](const char* name) -> engine::Light& {
        engine::GameObject& object = played.world->CreateGameObject(name, &level);
        engine::Light& sun = object.AddComponent<engine::Light>();
        sun.intensity = 2;
        return sun;
    };
    played.world->Tick(0.1);
    engine::Light& first = light("Sun");
    played.world->Tick(0.1);
    EXPECT_FLOAT_EQ(first.intensity, 1) << "the new light is the sun, dimmed by the tint";
    for (int frame = 0; frame < 3; ++frame) played.world->Tick(0.1);
    EXPECT_FLOAT_EQ(first.intensity, 1);

    first.GetGameObject().SetActive(false);
    engine::Light& second = light("Moon");
    played.world->Tick(0.1);
    EXPECT_FLOAT_EQ(second.intensity, 1) << "the first turned inactive: the next light is the sun";

    played.world->DestroyImmediate(second.GetGameObject());
    first.GetGameObject().SetActive(true);
    first.intensity = 4;
    played.world->Tick(0.1);
    EXPECT_FLOAT_EQ(first.intensity, 2) << "back to the first, its own setting read afresh";
}
