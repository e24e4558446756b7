/*
 * Checks how a Renderer combines its shared materials with property blocks that override single
 * values. Resolve gives the values in force for one material slot: the slot's own block comes
 * first, then the renderer-wide block, then the material. Overrides are changed by reading a
 * block, editing it and setting it again, and none of this may alter the material or another
 * renderer that uses it.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/effects/ParticleSystemRenderer.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

const int Fill = Material::PropertyToID("_VerticalFogThreshold");
const int Tint = Material::PropertyToID("_Color");
const int Glow = Material::PropertyToID("_Glow");

// The game's way of changing one value on one renderer: copy its overrides, set, write back.
void SetFloat(Renderer& renderer, int id, float value, int materialIndex = 0) {
    MaterialPropertyBlock block;
    // Starting from the present overrides keeps the slot's other values in the block that is
    // written back.
    renderer.GetPropertyBlock(block, materialIndex);
    block.SetFloat(id, value);
    renderer.SetPropertyBlock(block, materialIndex);
}

class StationBodies : public ::testing::Test {
protected:
    StationBodies() {
        auto body = std::make_shared<Material>();
        body->name = "StationBody";
        body->properties.SetFloat(Fill, 0);
        body->properties.SetColor(Tint, {0.2f, 0.4f, 0.8f, 1});
        auto trim = std::make_shared<Material>();
        trim->properties.SetFloat(Glow, 1);
        shared = body;
        // Both renderers hold the same two material objects, so a write that reached a material
        // would show up in the other renderer.
        first.sharedMaterials = {body, trim};
        second.sharedMaterials = {body, trim};
    }

    // Must stay above the two references, whose initializers create their objects in it before the
    // constructor body runs.
    World world;
    std::shared_ptr<const Material> shared;
    MeshRenderer& first = world.CreateGameObject("Station0").AddComponent<MeshRenderer>();
    MeshRenderer& second = world.CreateGameObject("Station1").AddComponent<MeshRenderer>();
};

}  // namespace

TEST_F(StationBodies, OneRenderersValueLeavesTheSharedMaterialAndTheOtherRendererAlone) {
    // A copy of the values, not a reference, so it can reveal a later change to the material.
    MaterialProperties before = shared->properties;
    MaterialPropertyBlock tint;
    tint.SetColor(Tint, {1, 0, 0, 1});
    first.SetPropertyBlock(tint, 0);

    SetFloat(first, Fill, 11);

    EXPECT_EQ(shared->properties, before);
    EXPECT_FLOAT_EQ(first.Resolve(0).GetFloat(Fill), 11);
    EXPECT_EQ(first.Resolve(0).GetColor(Tint), Color(1, 0, 0, 1)) << "the renderer's other value is kept";
    EXPECT_EQ(second.Resolve(0), before);
    EXPECT_FALSE(second.HasPropertyBlock());
    EXPECT_FLOAT_EQ(first.Resolve(1).GetFloat(Glow), 1) << "the other slot is untouched";
}

TEST_F(StationBodies, ASlotsBlockWinsOverTheRendererWideBlockWhichWinsOverTheMaterial) {
    MaterialPropertyBlock wide;
    wide.SetFloat(Fill, 5);
    wide.SetFloat(Glow, 3);
    // Without a slot index the block applies to every slot of the renderer.
    first.SetPropertyBlock(wide);
    SetFloat(first, Fill, 7, 0);

    EXPECT_FLOAT_EQ(first.Resolve(0).GetFloat(Fill), 7);
    // The trim material has no such property, so the 5 can only come from the renderer-wide block.
    EXPECT_FLOAT_EQ(first.Resolve(1).GetFloat(Fill), 5);
    EXPECT_FLOAT_EQ(first.Resolve(1).GetFloat(Glow), 3);
    EXPECT_EQ(first.Resolve(0).GetColor(Tint), shared->properties.GetColor(Tint));

    // Drops the slot's block and the renderer-wide one together, which leaves the plain material
    // values.
    first.ClearPropertyBlocks();
    EXPECT_EQ(first.Resolve(0), shared->properties);
}

TEST_F(StationBodies, AMissingSlotOrPropertyIsNamedInTheError) {
    MaterialPropertyBlock block;
    try {
        // Slots count from 0, so 2 is the first index past the two materials.
        first.GetPropertyBlock(block, 2);
        FAIL() << "expected a failure";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "renderer of 'Station0' has no material slot 2 (it has 2)");
    }
    try {
        (void)block.GetFloat(Material::PropertyToID("_Fillpercentage"));
        FAIL() << "expected a failure";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "no float property '_Fillpercentage'");
    }
    // The material does have this property, but as a colour, and a lookup of the wrong type throws
    // instead of converting.
    EXPECT_THROW((void)shared->properties.GetFloat(Tint), std::out_of_range) << "a colour is not a float";
}

TEST(ParticleRenderer, KeepsTheFillInItsRendererWideBlock) {
    World world;
    auto& renderer = world.CreateGameObject("ChargeRadial").AddComponent<ParticleSystemRenderer>();
    const int fill = Material::PropertyToID("_Fillpercentage");
    MaterialPropertyBlock block;
    renderer.GetPropertyBlock(block);
    block.SetFloat(fill, 0.25f);
    renderer.SetPropertyBlock(block);

    MaterialPropertyBlock read;
    renderer.GetPropertyBlock(read);
    EXPECT_FLOAT_EQ(read.GetFloat(fill), 0.25f);
    block.SetFloat(fill, 0.9f);  // the renderer kept a copy, not the caller's block
    renderer.GetPropertyBlock(read);
    EXPECT_FLOAT_EQ(read.GetFloat(fill), 0.25f);
}
