#include "engine/core/NameHash.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(NameHash, TheSameNameGivesTheSameIdAndDifferentNamesDiffer) {
    EXPECT_EQ(HashName("CarGoing"), HashName(std::string("Car") + "Going"));
    EXPECT_NE(HashName("ParkStart"), HashName("ParkStop"));
    // FNV-1a of the empty name is its offset basis: ids are stable across runs and builds.
    EXPECT_EQ(HashName(""), static_cast<int>(2166136261u));
}

TEST(NameHash, AKnownIdNamesItsNameAndAnUnknownOneShowsTheNumber) {
    int id = HashName("_VerticalFogThreshold");
    EXPECT_EQ(NameOfHash(id), "_VerticalFogThreshold");
    EXPECT_EQ(NameOfHash(HashName("a") ^ 1), "#" + std::to_string(HashName("a") ^ 1));
}
