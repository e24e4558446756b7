#include "engine/core/ObjectPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/World.h"

using namespace engine;

namespace {

struct Block {
    char* at;
    std::size_t size;
};

bool Apart(const Block& a, const Block& b) { return a.at + a.size <= b.at || b.at + b.size <= a.at; }

}  // namespace

// Blocks of every size, the largest pooled one and one past it among them, are aligned,
// never overlap while alive, and keep what is written into them.
TEST(ObjectPool, LiveBlocksOfEverySizeAreAlignedAndApart) {
    std::vector<Block> blocks;
    for (std::size_t size : {std::size_t{1}, std::size_t{8}, std::size_t{16}, std::size_t{17}, std::size_t{200},
                             ObjectPool::kLargest, ObjectPool::kLargest + 1})
        for (int i = 0; i < 300; ++i) {
            auto* at = static_cast<char*>(ObjectPool::Allocate(size));
            std::memset(at, static_cast<int>(blocks.size() & 0xFF), size);
            blocks.push_back({at, size});
        }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i].at) % ObjectPool::kGranule, 0u);
        EXPECT_EQ(blocks[i].at[blocks[i].size - 1], static_cast<char>(i & 0xFF));
    }
    std::vector<Block> sorted = blocks;
    std::sort(sorted.begin(), sorted.end(), [](const Block& a, const Block& b) { return a.at < b.at; });
    for (std::size_t i = 1; i < sorted.size(); ++i) EXPECT_TRUE(Apart(sorted[i - 1], sorted[i]));
    for (const Block& b : blocks) ObjectPool::Free(b.at, b.size);
}

// A freed block serves the next object of its size, and a thread that ends leaves its
// free blocks to the threads after it; a block may be freed on another thread.
TEST(ObjectPool, FreedBlocksAreUsedAgainAcrossThreads) {
    if (!ObjectPool::Pools()) GTEST_SKIP() << "sanitizer build: blocks come from the heap";
    constexpr std::size_t kOddSize = 1000;  // a size nothing else here uses
    void* first = ObjectPool::Allocate(kOddSize);
    ObjectPool::Free(first, kOddSize);
    EXPECT_EQ(ObjectPool::Allocate(kOddSize), first);

    void* left = nullptr;
    std::thread([&] {
        ObjectPool::Free(first, kOddSize);  // allocated on the main thread
        left = ObjectPool::Allocate(kOddSize);
        EXPECT_EQ(left, first);
        ObjectPool::Free(left, kOddSize);
    }).join();
    void* later = nullptr;
    std::thread([&] {
        later = ObjectPool::Allocate(kOddSize);
        ObjectPool::Free(later, kOddSize);
    }).join();
    EXPECT_EQ(later, first);
}

// Scene objects and components live in the pools: a world's objects made again after
// others were destroyed take the freed places.
TEST(ObjectPool, DestroyedObjectsLeaveTheirPlacesToNewOnes) {
    if (!ObjectPool::Pools()) GTEST_SKIP() << "sanitizer build: blocks come from the heap";
    World world;
    GameObject* gone = &world.CreateGameObject("Gone");
    Transform* goneTransform = &gone->GetTransform();
    world.DestroyImmediate(*gone);
    GameObject& made = world.CreateGameObject("Made");
    // Of one size the two may trade places; together they take the same two.
    std::vector<void*> before{gone, goneTransform}, after{&made, &made.GetTransform()};
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
}
