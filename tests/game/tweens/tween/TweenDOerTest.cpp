/*
 * Checks that a TweenDOer entry combines its target, its tween asset and its callback lists into a
 * running engine tween. The fixture's asset moves the target from x = 0 to 4 in one second; tests
 * change a setting, call GetTween and tick the world. Refused entries must throw and leave no
 * tween active.
 */
#include "game/tweens/tween/TweenDOer.h"

#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/tweens/tween/DOMover.h"

using namespace engine;
using namespace game;

namespace {

class TweenDOerTest : public testing::Test {
protected:
    World world;
    GameObject& object = world.CreateGameObject("Target");
    std::shared_ptr<DOMover> mover = std::make_shared<DOMover>();
    TweenDOer entry;

    TweenDOerTest() {
        mover->Duration = 1;
        mover->TargetPosition = {ToType{}, 4, 0, 0};
        entry.Name = "Slide";
        entry.Target = &object.GetTransform();
        entry.Tween = mover;
    }
    float X() const { return object.GetTransform().Position().x; }
};

}  // namespace

TEST_F(TweenDOerTest, AppliesTheAssetsEaseLoopsDelayAndUpdateType) {
    mover->Delay = 0.5f;
    mover->Ease = Ease::InQuad;
    mover->LoopCount = 2;
    mover->LoopType = LoopType::Yoyo;
    mover->IgnoreTimeScale = true;
    world.GetTime().SetTimeScale(0);
    engine::Tween t = entry.GetTween();
    world.Tick(0.5);
    EXPECT_FLOAT_EQ(X(), 0);  // the delay
    // Movement has run for 0.5 seconds: InQuad gives 0.5 * 0.5 = 0.25, and 0.25 * 4 = 1.
    world.Tick(0.5);
    EXPECT_FLOAT_EQ(X(), 1);  // InQuad at 0.5, on unscaled time
    // Now 1.5 seconds in, the second loop is halfway. Yoyo retraces the eased curve backwards, so
    // x is 1 again and not 3.
    world.Tick(1);
    EXPECT_FLOAT_EQ(X(), 1);  // on the way back
    world.Tick(0.5);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenDOerTest, HandsTheLoopCountOnUnchanged) {
    mover->LoopCount = -1;
    engine::Tween t = entry.GetTween();
    // Fifty full one-second loops have passed, so a finite count such as 1 would have ended long
    // ago.
    world.Tick(50.5);
    EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenDOerTest, RunsItsListsWhenTheTweenStartsAndCompletes) {
    std::vector<std::string> calls;
    entry.OnStart.Add([&] { calls.push_back("start"); });
    entry.OnComplete.Add([&] { calls.push_back("complete"); });
    entry.GetTween();
    world.Tick(0.5);
    world.Tick(0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete"}));
}

TEST_F(TweenDOerTest, FailsWithoutAnAssetOrWithATargetThatIsGone) {
    entry.Tween = nullptr;
    try {
        entry.GetTween();
        FAIL();
    } catch (const std::invalid_argument& e) {
        // The error must quote the entry's name, so that the faulty entry can be found.
        EXPECT_NE(std::string(e.what()).find("'Slide'"), std::string::npos);
    }
    entry.Tween = mover;
    // From here on, the fixture's object reference and X() must not be used, since the object is
    // destroyed.
    world.DestroyImmediate(object);
    EXPECT_THROW(entry.GetTween(), std::invalid_argument);
}

TEST_F(TweenDOerTest, ATweenWhoseSettingsAreRefusedDoesNotPlayOn) {
    mover->Ease = static_cast<Ease>(99);
    EXPECT_THROW(entry.GetTween(), std::invalid_argument);
    EXPECT_EQ(world.Get<Tweens>().ActiveCount(), 0u);
}
