#include "game/windmills/Windmill.h"

#include <gtest/gtest.h>

#include "game/windmills/WindmillTestKit.h"

namespace windmill_test {
namespace {

TEST_F(WindmillLevel, SmokeBuyOne) {
    Game& g = Start();
    g.entities->PurchaseWindmill();
    ASSERT_EQ(g.Windmills().size(), 1u);
    EXPECT_EQ(g.On(0), g.Windmills()[0]);
    EXPECT_EQ(g.On(0)->GetGameObject().Name(), "Windmill_0");
}

}  // namespace
}  // namespace windmill_test
