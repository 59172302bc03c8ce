// A pool's bullet list: order, ends and size kept through removals anywhere and the closing of
// gaps, and entries of destroyed bullets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/BulletList.h"
#include "engine/core/Scene.h"

namespace {

// Walks the list from the front; an entry whose bullet was destroyed comes out as null instead of
// being left out.
std::vector<engine::GameObject*> Read(const BulletList& list) {
    std::vector<engine::GameObject*> read;
    for (const auto& entry : list)
        read.push_back(entry.Get());
    return read;
}

// The same walk from the back, so that stepping over gaps is checked in both directions.
std::vector<engine::GameObject*> ReadBackwards(const BulletList& list) {
    std::vector<engine::GameObject*> read;
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        read.push_back(it->Get());
    return read;
}

// Runs 2000 pseudo-random operations on the list and on a plain vector and compares them after
// each one. Bullets move between `model` and `outside`, so a bullet is in the list at most once
// and a removal without a ticket has one possible answer.
TEST(BulletListTest, KeepsTheOrderOfWhatIsLeftThroughAnyMixOfPushesPopsAndRemovals) {
    engine::Scene scene;
    std::vector<engine::GameObject*> bullets;
    for (int i = 0; i < 64; ++i)
        bullets.push_back(scene.CreateGameObject("Bullet" + std::to_string(i)));
    BulletList list;
    std::vector<engine::GameObject*> model;
    std::vector<BulletList::Ticket> tickets;  // beside `model`
    std::vector<engine::GameObject*> outside = bullets;
    unsigned seed = 7;
    // A fixed seed repeats the same sequence on every run, so a failing step can be reproduced.
    // The low bits of such a generator repeat quickly, hence the shift; unsigned overflow simply
    // wraps.
    const auto next = [&seed](unsigned below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    for (int step = 0; step < 2000; ++step) {
        // Values 0 to 3 push, 4 and 5 pop, 6 to 9 remove. A push with no bullet left outside falls
        // through to a pop, and an empty list turns pops and removals into steps that do nothing.
        const unsigned op = next(10);
        if (op < 4 && !outside.empty()) {
            const size_t pick = next(static_cast<unsigned>(outside.size()));
            tickets.push_back(list.emplace_back(outside[pick]));
            model.push_back(outside[pick]);
            outside.erase(outside.begin() + static_cast<std::ptrdiff_t>(pick));
        } else if (op < 6 && !model.empty()) {
            list.pop_front();
            outside.push_back(model.front());
            model.erase(model.begin());
            tickets.erase(tickets.begin());
        } else if (!model.empty()) {
            const size_t pick = next(static_cast<unsigned>(model.size()));
            // Half of the removals search for the bullet and half use its ticket; both have to
            // take out the same entry.
            if (op < 8) {
                ASSERT_TRUE(list.Remove(model[pick]));
            } else {
                ASSERT_TRUE(list.Remove(model[pick], tickets[pick]));
            }
            outside.push_back(model[pick]);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(pick));
            tickets.erase(tickets.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        if (!outside.empty()) {
            // Removing a bullet that is not in the list must report false, and the comparisons
            // below show that it changed nothing.
            ASSERT_FALSE(list.Remove(outside.front())) << "step " << step;
        }
        ASSERT_EQ(list.size(), model.size()) << "step " << step;
        ASSERT_EQ(Read(list), model) << "step " << step;
        std::vector<engine::GameObject*> backwards = model;
        std::reverse(backwards.begin(), backwards.end());
        ASSERT_EQ(ReadBackwards(list), backwards) << "step " << step;
        if (!model.empty()) {
            ASSERT_EQ(list.front().Get(), model.front());
            ASSERT_EQ(list.back().Get(), model.back());
        }
    }
}

// Here one bullet is in the list twice, so it matters which of its entries a removal takes.
TEST(BulletListTest, ATicketFindsItsOwnEntryAndAStaleOneFallsBackToTheLatestEntry) {
    engine::Scene scene;
    engine::GameObject* a = scene.CreateGameObject("A");
    engine::GameObject* b = scene.CreateGameObject("B");
    BulletList list;
    const BulletList::Ticket first = list.emplace_back(a);
    const BulletList::Ticket ofB = list.emplace_back(b);
    const BulletList::Ticket second = list.emplace_back(a);
    // Tickets grow with each push, in list order.
    EXPECT_LT(first, ofB);
    EXPECT_LT(ofB, second);
    // Another bullet's ticket finds nothing of `a` there: the latest entry of `a` goes.
    EXPECT_TRUE(list.Remove(a, ofB));
    EXPECT_EQ(Read(list), (std::vector<engine::GameObject*>{a, b}));
    // The ticket of an entry that is gone (or was never made) searches too.
    EXPECT_TRUE(list.Remove(a, second));
    EXPECT_EQ(Read(list), (std::vector<engine::GameObject*>{b}));
    // Both entries of `a` are gone, so even the search after the stale ticket comes back empty.
    EXPECT_FALSE(list.Remove(a, first));
    EXPECT_TRUE(list.Remove(b, 0));
    EXPECT_FALSE(list.Remove(b, 0));
    EXPECT_TRUE(list.empty());
}

TEST(BulletListTest, AnEntryOfADestroyedBulletReadsNullUntilDroppedWithTheDead) {
    engine::Scene scene;
    engine::GameObject* a = scene.CreateGameObject("A");
    engine::GameObject* b = scene.CreateGameObject("B");
    engine::GameObject* c = scene.CreateGameObject("C");
    BulletList list;
    for (engine::GameObject* bullet : {a, b, c})
        list.emplace_back(bullet);
    scene.Destroy(b);
    // Destroying a bullet does not shrink the list: its entry keeps its place between the
    // neighbours.
    EXPECT_EQ(Read(list), (std::vector<engine::GameObject*>{a, nullptr, c}));
    EXPECT_FALSE(list.Remove(b));
    // One call drops the entry of `c` and the dead one before it, and leaves the living `a`.
    list.RemoveWithDead(*c);
    EXPECT_EQ(Read(list), (std::vector<engine::GameObject*>{a}));
    list.pop_front();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
}

}  // namespace
