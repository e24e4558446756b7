/*
 * Checks the 32 collision layers: their names, the bit masks built from them, and the matrix of
 * which layers collide. Names are unique, layers run from 0 to 31, and a bad name or number throws
 * instead of giving a default.
 */
#include "engine/physics/CollisionLayers.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(CollisionLayers, NamesLeadToLayersAndMasks) {
    CollisionLayers layers;
    EXPECT_EQ(layers.Name(0), "Default");
    layers.SetName(8, "Ground");
    layers.SetName(9, "Entity");
    EXPECT_EQ(layers.LayerOf("Entity"), 9);
    // Layer n is bit n, so layers 8 and 9 give 256 + 512 = 768.
    EXPECT_EQ(layers.Mask({"Ground", "Entity"}), LayerMask{(1u << 8) | (1u << 9)});
    EXPECT_TRUE(layers.Mask({"Ground"}).Contains(8));
    EXPECT_FALSE(layers.Mask({"Ground"}).Contains(9));
}

TEST(CollisionLayers, UnknownNamesDuplicatesAndBadLayersAreRefusedByName) {
    CollisionLayers layers;
    layers.SetName(8, "Ground");
    try {
        layers.LayerOf("Sky");
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("'Sky'"), std::string::npos);
    }
    EXPECT_THROW(layers.LayerOf(""), std::out_of_range);  // unnamed layers are not found by name
    EXPECT_THROW(layers.SetName(9, "Ground"), std::invalid_argument);
    // Giving a layer the name it already has is not a duplicate.
    EXPECT_NO_THROW(layers.SetName(8, "Ground"));
    EXPECT_THROW(layers.SetName(32, "Far"), std::out_of_range);
    EXPECT_THROW(layers.Collide(-1, 0), std::out_of_range);
    EXPECT_THROW(LayerMask::FromLayer(32), std::out_of_range);
    // Contains answers false for a layer out of range, where FromLayer throws.
    EXPECT_FALSE(LayerMask::Everything().Contains(32));
}

TEST(CollisionLayers, TheMatrixIsSymmetricAndStartsAllColliding) {
    CollisionLayers layers;
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b) ASSERT_TRUE(layers.Collide(a, b));
    layers.SetCollide(3, 17, false);
    EXPECT_FALSE(layers.Collide(3, 17));
    EXPECT_FALSE(layers.Collide(17, 3));
    EXPECT_TRUE(layers.Collide(3, 3));
    EXPECT_EQ(layers.CollisionMask(3), ~LayerMask::FromLayer(17));
    // Set with the layers swapped, to show that either order changes the same pair.
    layers.SetCollide(17, 3, true);
    EXPECT_TRUE(layers.Collide(3, 17));
}
