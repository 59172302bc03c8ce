/*
 * Checks the object allocator through its static calls: alignment, blocks that never overlap while
 * in use, reuse of freed blocks and runs, use from several threads, and the placement of scene
 * objects. In a build where the heap is not in use, Holds answers false for a probe block, and the
 * cases that depend on reuse or placement skip themselves.
 */
#include "engine/core/ObjectHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

struct Marker final : Component {};

bool AlignedTo(const void* block, std::size_t alignment) {
    return reinterpret_cast<std::uintptr_t>(block) % alignment == 0;
}

TEST(ObjectHeapTest, EverySizeAndAlignmentGetsAnAlignedBlockOfItsOwn) {
    std::vector<void*> blocks;
    for (std::size_t alignment : {std::size_t{1}, std::size_t{16}, std::size_t{32}, std::size_t{64}}) {
        for (std::size_t size :
             {std::size_t{0}, std::size_t{1}, std::size_t{24}, std::size_t{100}, std::size_t{712},
              ObjectHeap::kMaxSmall, ObjectHeap::kMaxSmall + 1, std::size_t{100000}}) {
            void* block = ObjectHeap::Allocate(size, alignment);
            ASSERT_NE(block, nullptr);
            // Blocks are aligned to 16 bytes at least, even when an alignment of 1 is requested.
            EXPECT_TRUE(AlignedTo(block, std::max<std::size_t>(alignment, 16))) << size << " / " << alignment;
            // The whole block is written, and a request for 0 bytes must still give one that can
            // be written.
            std::memset(block, 0xAB, std::max<std::size_t>(size, 1));
            blocks.push_back(block);
        }
    }
    // Over-aligned blocks come from the general heap.
    void* page = ObjectHeap::Allocate(100, 4096);
    EXPECT_TRUE(AlignedTo(page, 4096));
    EXPECT_FALSE(ObjectHeap::Holds(page));
    blocks.push_back(page);
    // All blocks are still held here, so a set smaller than the list would mean that one address
    // was given out twice.
    EXPECT_EQ(std::set<void*>(blocks.begin(), blocks.end()).size(), blocks.size());
    for (void* block : blocks)
        ObjectHeap::Free(block);
    ObjectHeap::Free(nullptr);
}

TEST(ObjectHeapTest, AFreedSmallBlockIsTheNextOfItsSizeGivenOut) {
    void* first = ObjectHeap::Allocate(200);
    if (!ObjectHeap::Holds(first)) GTEST_SKIP() << "the object heap is not in use in this build";
    void* second = ObjectHeap::Allocate(200);
    ObjectHeap::Free(first);
    ObjectHeap::Free(second);
    // Last freed, first given; a block of another size class is not taken from this list.
    void* other = ObjectHeap::Allocate(48);
    EXPECT_EQ(ObjectHeap::Allocate(200), second);
    EXPECT_EQ(ObjectHeap::Allocate(200), first);
    // One byte past kMaxSmall is already outside the object heap, although the much longer runs of
    // the next case are held by it again.
    void* midSized = ObjectHeap::Allocate(ObjectHeap::kMaxSmall + 1);
    EXPECT_FALSE(ObjectHeap::Holds(midSized));
    for (void* block : {first, second, other, midSized})
        ObjectHeap::Free(block);
}

TEST(ObjectHeapTest, AFreedRunServesAShorterOneAndKeepsItsRestFree) {
    constexpr std::size_t kSlab = std::size_t{64} << 10;
    // Longer than any run another test leaves free.
    auto* run = static_cast<char*>(ObjectHeap::Allocate(40 * kSlab));
    if (!ObjectHeap::Holds(run)) GTEST_SKIP() << "the object heap is not in use in this build";
    std::memset(run, 1, 40 * kSlab);
    ObjectHeap::Free(run);
    // This is 39 * 65536 - 100 = 2555804 bytes, which takes 39 whole slabs and leaves one of the
    // 40 freed ones over.
    auto* shorter = static_cast<char*>(ObjectHeap::Allocate(39 * kSlab - 100));
    EXPECT_EQ(shorter, run);
    // What it left over is free for later runs; no two runs overlap.
    auto* rest = static_cast<char*>(ObjectHeap::Allocate(40 * kSlab));
    // The single slab left over cannot hold 40, so this run lies elsewhere, on either side. The
    // distance is measured in whole slabs because the shorter run occupies all 39.
    EXPECT_TRUE(rest >= shorter + 39 * kSlab || rest + 40 * kSlab <= shorter);
    std::memset(rest, 2, 40 * kSlab);
    // The last requested byte still holds the 1 written before the run was freed, so the fill with
    // 2 did not reach it.
    EXPECT_EQ(shorter[39 * kSlab - 101], 1);
    ObjectHeap::Free(shorter);
    ObjectHeap::Free(rest);
}

TEST(ObjectHeapTest, ThreadsAllocatingAndFreeingAtOnceNeverShareABlock) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    // Each thread writes only its own slot, and the slots are read after the joins, so no lock is
    // needed.
    std::vector<int> faults(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &faults] {
            std::vector<std::uint64_t*> held;
            for (int round = 0; round < kRounds; ++round) {
                auto* block = static_cast<std::uint64_t*>(ObjectHeap::Allocate(64));
                *block = static_cast<std::uint64_t>(t) << 32 | static_cast<unsigned>(round);
                held.push_back(block);
                // Blocks are held for three rounds so that the threads keep several at once. As
                // 2000 = 3 * 666 + 2, two are left for the loop at the end.
                if (round % 3 == 2) {
                    for (std::uint64_t* kept : held) {
                        // The upper 32 bits carry the thread's number, so thread 2 in round 5
                        // writes 0x200000005. Another number there means that another thread wrote
                        // to the block.
                        if (*kept >> 32 != static_cast<std::uint64_t>(t)) ++faults[t];
                        ObjectHeap::Free(kept);
                    }
                    held.clear();
                }
            }
            for (std::uint64_t* kept : held)
                ObjectHeap::Free(kept);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(faults[t], 0) << "thread " << t;
}

TEST(ObjectHeapTest, SceneObjectsAndTheirHandlesLiveInIt) {
    void* probe = ObjectHeap::Allocate(64);
    const bool inUse = ObjectHeap::Holds(probe);
    ObjectHeap::Free(probe);
    if (!inUse) GTEST_SKIP() << "the object heap is not in use in this build";
    Scene scene;
    GameObject* object = scene.CreateGameObject("Crate");
    auto* marker = object->AddComponent<Marker>();
    EXPECT_TRUE(ObjectHeap::Holds(object));
    EXPECT_TRUE(ObjectHeap::Holds(marker));
    EXPECT_TRUE(ObjectHeap::Holds(object->Handle().get()));
}

}  // namespace
}  // namespace engine
