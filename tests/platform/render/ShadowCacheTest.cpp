/*
 * Feeds the shadow cache made-up frames of casters and checks what a shadow map would hold
 * afterwards, with no GPU involved. Maps keeps a list that stands for the cached map, refills it
 * when the cache asks for a redraw and adds the live casters on top. The result is compared as a
 * sorted list with the casters handed in, so a shadow that is missing, doubled or left behind
 * shows as a difference. Counting the redraws shows whether the cached map is really being reused.
 */
#include "platform/render/ShadowCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <random>
#include <tuple>
#include <vector>

using namespace platform;

namespace {

// The cache never looks inside a mesh: any distinct addresses stand for meshes here.
const std::array<int, 3> kMeshes{};
// The pointer serves as an identity only and must not be dereferenced, since an int lies behind
// it. i must stay within 0 to 2, the size of kMeshes.
const GpuMesh* MeshNo(int i) { return reinterpret_cast<const GpuMesh*>(&kMeshes[static_cast<std::size_t>(i)]); }

ShadowCaster At(int mesh, float x, float z = 0) { return {MeshNo(mesh), glm::translate(glm::mat4(1), {x, 0, z})}; }

using Placed = std::tuple<const GpuMesh*, float, float, float>;  // mesh, x, z, handedness

// Batching may reorder casters, so both sides are sorted before comparing. Duplicates are kept:
// two casters at one spot must appear twice.
std::vector<Placed> Sorted(std::vector<Placed> placed) {
    std::sort(placed.begin(), placed.end());
    return placed;
}

// Column 3 of a glm matrix is the translation. m[0].x is 1 for a plain caster and -1 for one
// mirrored in x, and a turn about y changes it too.
void Add(std::vector<Placed>& out, const ShadowBatch& batch) {
    for (const glm::mat4& m : batch.models) out.emplace_back(batch.mesh, m[3].x, m[3].z, m[0].x);
}

// The two maps as the GPU would hold them after each frame's shadow pass.
struct Maps {
    ShadowCache cache;
    std::vector<Placed> cacheMap;
    int redraws = 0;

    // What the frame's map holds: the cache map's casters (when it starts from it) and the moving ones.
    std::vector<Placed> Frame(const std::vector<ShadowCaster>& casters, const glm::mat4& light = glm::mat4(1),
                              int size = 1024) {
        // Update has to come first: the redraw flag and both batch lists below are read as its
        // answer for this frame.
        cache.Update(casters, light, size);
        if (cache.RedrawCache()) {
            ++redraws;
            // A redraw replaces the whole cached map; without the clear, casters that have left
            // would keep their shadows.
            cacheMap.clear();
            for (const ShadowBatch& batch : cache.Settled()) Add(cacheMap, batch);
        }
        // When the cache is not used the frame starts from an empty map, but cacheMap itself is
        // kept for later frames.
        std::vector<Placed> map = cache.UsesCache() ? cacheMap : std::vector<Placed>{};
        for (const ShadowBatch& batch : cache.Moving()) Add(map, batch);
        return Sorted(map);
    }
};

std::vector<Placed> Expected(const std::vector<ShadowCaster>& casters) {
    std::vector<Placed> out;
    for (const ShadowCaster& c : casters) out.emplace_back(c.mesh, c.model[3].x, c.model[3].z, c.model[0].x);
    return Sorted(out);
}

}  // namespace

TEST(ShadowCache, AStillCasterIsDrawnIntoTheCacheOnceAndThenOnlyCopied) {
    Maps maps;
    std::vector<ShadowCaster> casters{At(0, 1), At(1, 2)};
    EXPECT_EQ(maps.Frame(casters), Expected(casters));
    EXPECT_FALSE(maps.cache.UsesCache()) << "a first sight is drawn live";
    // With the first sight above this makes six frames, and only one redraw is allowed among them.
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(maps.Frame(casters), Expected(casters));
    EXPECT_EQ(maps.redraws, 1);
    EXPECT_TRUE(maps.cache.Moving().empty());
}

TEST(ShadowCache, ACasterMovingEveryFrameIsDrawnLiveAndLeavesTheCacheAlone) {
    Maps maps;
    for (int frame = 0; frame < 6; ++frame) {
        // The mesh 2 caster slides from x = 0 to 0.5 while the two copies of mesh 0 stand still.
        std::vector<ShadowCaster> casters{At(0, 1), At(0, 3), At(2, 0.1f * static_cast<float>(frame))};
        EXPECT_EQ(maps.Frame(casters), Expected(casters)) << "frame " << frame;
        // On frame 0 every caster is new and drawn live, so the count of one moving batch holds
        // only from frame 1.
        if (frame > 0) {
            ASSERT_EQ(maps.cache.Moving().size(), 1u);
        }
    }
    EXPECT_EQ(maps.redraws, 1);
}

// A prop that stood still long enough to be in the cache, then changed on one frame: the
// very frame shows its shadow where it is now and nowhere else.
TEST(ShadowCache, AStillPropMovedAddedOrRemovedShowsOnThatVeryFrame) {
    struct Case {
        const char* change;
        std::vector<ShadowCaster> after;
    };
    const std::vector<ShadowCaster> before{At(0, 1), At(0, 3), At(1, 5)};
    // The turned caster has no translation, so it also lands at the origin, and its m[0].x becomes
    // cos 0.3, about 0.955.
    const Case cases[] = {
        {"moved", {At(0, 1), At(0, 3.5f), At(1, 5)}},
        {"turned", {At(0, 1), {MeshNo(0), glm::rotate(glm::mat4(1), 0.3f, {0, 1, 0})}, At(1, 5)}},
        {"added", {At(0, 1), At(0, 3), At(1, 5), At(2, 7)}},
        {"removed", {At(0, 1), At(1, 5)}},
        {"swapped for another mesh", {At(0, 1), At(2, 3), At(1, 5)}},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh cache, so nothing settled in one can hide a mistake in the next.
        Maps maps;
        for (int frame = 0; frame < 3; ++frame) maps.Frame(before);
        ASSERT_TRUE(maps.cache.Moving().empty());
        EXPECT_EQ(maps.Frame(c.after), Expected(c.after)) << c.change;
        EXPECT_EQ(maps.Frame(c.after), Expected(c.after)) << c.change << ", a frame later";
        EXPECT_TRUE(maps.cache.Moving().empty()) << c.change << ": settled again";
    }
}

TEST(ShadowCache, ANewLightOrMapSizeDrawsTheCacheAgain) {
    Maps maps;
    std::vector<ShadowCaster> casters{At(0, 1)};
    maps.Frame(casters);
    maps.Frame(casters);
    ASSERT_EQ(maps.redraws, 1);
    glm::mat4 turned = glm::rotate(glm::mat4(1), 0.01f, {1, 0, 0});
    // No caster changed here, yet the cached depths were drawn for the old light and no longer
    // fit.
    maps.Frame(casters, turned);
    EXPECT_EQ(maps.redraws, 2) << "the light moved";
    maps.Frame(casters, turned, 512);
    EXPECT_EQ(maps.redraws, 3) << "the map's size changed";
    maps.Frame(casters, turned, 512);
    EXPECT_EQ(maps.redraws, 3);
    // Forgetting costs one live frame and then one redraw, which takes the count from 3 to 4.
    maps.cache.Forget();
    EXPECT_EQ(maps.Frame(casters, turned, 512), Expected(casters)) << "forgotten: drawn live again";
    maps.Frame(casters, turned, 512);
    EXPECT_EQ(maps.redraws, 4);
}

// Whatever happens from frame to frame, the map holds exactly the frame's casters.
TEST(ShadowCache, AnySequenceOfChangesLeavesTheMapHoldingExactlyTheFramesCasters) {
    // The fixed seed repeats the same run each time, so a failing frame number can be reached
    // again.
    std::mt19937 random(7);
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    Maps maps;
    std::vector<ShadowCaster> casters{At(0, 0), At(1, 1), At(2, 2), At(0, 3)};
    glm::mat4 light(1);
    for (int frame = 0; frame < 400; ++frame) {
        for (ShadowCaster& c : casters)
            if (chance(10)) c.model = glm::translate(c.model, {0.25f, 0, 0});
        if (chance(5)) casters.push_back(At(static_cast<int>(random() % 3), static_cast<float>(random() % 8)));
        // The empty check also guards the modulo, which would otherwise divide by zero.
        if (chance(5) && !casters.empty())
            casters.erase(casters.begin() + static_cast<std::ptrdiff_t>(random() % casters.size()));
        if (chance(3)) light = glm::translate(light, {0, 0.01f, 0});
        if (chance(2)) maps.cache.Forget();
        ASSERT_EQ(maps.Frame(casters, light), Expected(casters)) << "frame " << frame;
    }
}

TEST(ShadowCache, CopiesOfAMeshShareOneBatchApartFromMirroredOnes) {
    Maps maps;
    // A scale of -1 in x reverses the triangles' winding, so this copy cannot share a draw with
    // the plain ones under one face setting.
    ShadowCaster mirrored{MeshNo(0), glm::scale(glm::mat4(1), {-1, 1, 1})};
    std::vector<ShadowCaster> casters{At(0, 1), At(1, 2), At(0, 3), mirrored, At(0, 5)};
    maps.Frame(casters);
    const auto& batches = maps.cache.Moving();
    ASSERT_EQ(batches.size(), 3u);
    std::vector<std::size_t> sizes;
    for (const ShadowBatch& batch : batches) sizes.push_back(batch.models.size());
    std::sort(sizes.begin(), sizes.end());
    // Mesh 1 and the mirrored copy stand alone, and the three plain copies of mesh 0 share a
    // batch. Sorting the sizes leaves the batch order free.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 1, 3}));
}
