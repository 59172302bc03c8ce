/*
 * Checks a queue that takes actions from several threads and runs them on the thread that calls
 * Drain. Tests post numbered actions, drain, and look at which ran, how often and in what order.
 * The counts returned by Drain and Pending are checked as well, since they show when an action ran
 * and not just that it did.
 */
#include "engine/util/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(DispatcherTest, ConcurrentPostsRunOnceEachInPerThreadOrder) {
    constexpr int kThreads = 8;
    constexpr int kPerThread = 5'000;
    MainThreadDispatcher dispatcher;
    // Written only by Drain on this thread; no lock needed.
    std::vector<std::vector<int>> ran(kThreads);
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            // Order is promised within one poster alone, so each thread numbers its own actions
            // and gets its own list.
            for (int i = 0; i < kPerThread; ++i)
                dispatcher.Post([&ran, t, i] { ran[t].push_back(i); });
        });
    }
    // Joined before counting, so the expected 8 * 5,000 = 40,000 actions are in the queue.
    for (auto& poster : posters)
        poster.join();
    EXPECT_EQ(dispatcher.Pending(), static_cast<std::size_t>(kThreads * kPerThread));

    EXPECT_EQ(dispatcher.Drain(), static_cast<std::size_t>(kThreads * kPerThread));
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(ran[t].size(), static_cast<std::size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i)
            ASSERT_EQ(ran[t][i], i) << "thread " << t;
    }
    EXPECT_EQ(dispatcher.Drain(), 0u);
}

TEST(DispatcherTest, DrainingWhilePostersRunLosesAndRepeatsNothing) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 20'000;
    MainThreadDispatcher dispatcher;
    std::vector<int> runs(kThreads * kPerThread, 0);
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i)
                dispatcher.Post([&runs, n = t * kPerThread + i] { ++runs[n]; });
        });
    }
    std::size_t total = 0;
    // Drain may find the queue empty and return 0, so the loop goes by the running total. A lost
    // action would keep it from ending.
    while (total < runs.size())
        total += dispatcher.Drain();
    for (auto& poster : posters)
        poster.join();
    EXPECT_EQ(dispatcher.Drain(), 0u);
    for (int count : runs)
        ASSERT_EQ(count, 1);
}

TEST(DispatcherTest, PostsDuringDrainWaitForTheNextDrain) {
    MainThreadDispatcher dispatcher;
    std::vector<int> order;
    dispatcher.Post([&] {
        order.push_back(1);
        dispatcher.Post([&] { order.push_back(3); });
    });
    dispatcher.Post([&] { order.push_back(2); });

    // The count is what proves the delay: running the inner action in the same drain would give
    // the same final order but return 3.
    EXPECT_EQ(dispatcher.Drain(), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(dispatcher.Pending(), 1u);
    EXPECT_EQ(dispatcher.Drain(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(DispatcherTest, ClearDropsAndEmptyActionsAreIgnored) {
    MainThreadDispatcher dispatcher;
    int runs = 0;
    dispatcher.Post({});
    // An empty action isn't queued at all, so Drain has nothing uncallable to run.
    EXPECT_EQ(dispatcher.Pending(), 0u);
    dispatcher.Post([&] { ++runs; });
    dispatcher.Clear();
    EXPECT_EQ(dispatcher.Drain(), 0u);
    EXPECT_EQ(runs, 0);
}

TEST(DispatcherTest, MainIsOneProcessWideInstance) {
    EXPECT_EQ(&MainThreadDispatcher::Main(), &MainThreadDispatcher::Main());
    int runs = 0;
    MainThreadDispatcher::Main().Post([&] { ++runs; });
    // The queue outlives this test and the action refers to a local variable, so it has to run
    // before the test returns.
    MainThreadDispatcher::Main().Drain();
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace engine
