#include "game/screens/TutorailUI.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/game/FrameTestKit.h"
#include "support/game/PlayedLevel.h"

namespace {

// Mended: the overlay never heard ControllersPopulatedEvent, so it had no level controller.
TEST(TutorailUIStartUp, KeepsTheLevelControllerTheHubRegisters) {
    {
        screens_test::PlayedLevel played;
        EXPECT_EQ(played.tutorial->Levels(), played.levels);
        EXPECT_NE(played.levels, nullptr);
    }
    EXPECT_EQ(frame_test::TotalListenerCount(), 0u) << "a listener outlived its world";
}

}  // namespace
