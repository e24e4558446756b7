/*
 * Checks the three-axis merge of a stored vector with a current one, through a table of flag sets
 * and one test of the flag queries. Each table row runs as a test of its own, so a broken flag is
 * reported by name.
 */
#include "game/tweens/general/SelectiveVector3.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

struct Case {
    const char* name;
    ToType flags;
    glm::vec3 expected;
};

class SelectiveVector3Flags : public testing::TestWithParam<Case> {};

}  // namespace

// Stored (1, 2, 3), current (5, 6, 7): a set flag keeps the current value on its axis.
TEST_P(SelectiveVector3Flags, KeepTheCurrentValueOnFlaggedAxesOnly) {
    const Case& c = GetParam();
    SelectiveVector3 v{c.flags, 1, 2, 3};
    EXPECT_EQ(v.GetValue({5, 6, 7}), c.expected);
}

// The last argument turns the row's name into the test's name; gtest needs these unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(EachFlagSet, SelectiveVector3Flags,
                         testing::Values(Case{"NoFlag", ToType{}, {1, 2, 3}}, Case{"ToX", ToType::ToX, {5, 2, 3}},
                                         Case{"ToY", ToType::ToY, {1, 6, 3}}, Case{"ToZ", ToType::ToZ, {1, 2, 7}},
                                         Case{"ToXToZ", ToType::ToX | ToType::ToZ, {5, 2, 7}},
                                         Case{"All", ToType::ToX | ToType::ToY | ToType::ToZ, {5, 6, 7}},
                                         // 1 and the bits above ToZ mean nothing.
                                         Case{"UnusedBits", static_cast<ToType>(1 | 16 | 32), {1, 2, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SelectiveVector3, ReportsItsFlags) {
    SelectiveVector3 v{ToType::ToX | ToType::ToZ, 0, 0, 0};
    EXPECT_TRUE(v.HasToX());
    EXPECT_FALSE(v.HasToY());
    EXPECT_TRUE(v.HasToZ());
    // The numbers are pinned because flags combine as bits: ToX | ToZ is 2 + 8 = 10, from which
    // HasToY must still read false.
    EXPECT_EQ(static_cast<int>(ToType::ToX), 2);
    EXPECT_EQ(static_cast<int>(ToType::ToY), 4);
    EXPECT_EQ(static_cast<int>(ToType::ToZ), 8);
}
