/*
 * Checks how a stored 2D vector and the current value merge, axis by axis, according to the flags.
 * With (1, 2) stored and (5, 6) current, ToX gives (5, 2), and ToZ changes nothing.
 */
#include "game/tweens/general/SelectiveVector2.h"

#include <gtest/gtest.h>

using namespace game;

TEST(SelectiveVector2, KeepsTheCurrentValueOnFlaggedAxesAndIgnoresZ) {
    EXPECT_EQ((SelectiveVector2{ToType{}, 1, 2}.GetValue({5, 6})), glm::vec2(1, 2));
    EXPECT_EQ((SelectiveVector2{ToType::ToX, 1, 2}.GetValue({5, 6})), glm::vec2(5, 2));
    EXPECT_EQ((SelectiveVector2{ToType::ToY, 1, 2}.GetValue({5, 6})), glm::vec2(1, 6));
    EXPECT_EQ((SelectiveVector2{ToType::ToZ, 1, 2}.GetValue({5, 6})), glm::vec2(1, 2));
    SelectiveVector2 both{ToType::ToX | ToType::ToY, 1, 2};
    EXPECT_TRUE(both.HasToX());
    EXPECT_TRUE(both.HasToY());
    EXPECT_EQ(both.GetValue({5, 6}), glm::vec2(5, 6));
}
