/*
 * Checks that PublisherSdk calls its ready callback during a world tick, not inside Initialize,
 * and only once however often Initialize is repeated before or after.
 */
#include "engine/sdk/PublisherSdk.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

using namespace engine;

TEST(PublisherSdk, ReportsReadyExactlyOnceAtTheNextFrame) {
    World world;
    auto& sdk = world.Get<PublisherSdk>();
    int ready = 0;
    sdk.SetOnReady([&] { ++ready; });
    sdk.Initialize();
    sdk.Initialize();
    EXPECT_EQ(ready, 0);
    world.Tick(0.016);
    EXPECT_EQ(ready, 1);
    sdk.Initialize();
    world.Tick(0.016);
    world.Tick(0.016);
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(sdk.IsReady());
}
