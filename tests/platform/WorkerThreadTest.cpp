/*
 * Checks the worker thread's contract: tasks run one after another in post order on a single
 * thread, WaitIdle returns once they are done, and destruction abandons what has not run. Data
 * shared with tasks needs no lock as long as the test reads it after WaitIdle.
 */
#include "platform/WorkerThread.h"

#include <atomic>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(WorkerThreadTest, TasksRunInPostOrderOnTheWorkerThread) {
    WorkerThread worker("test");
    std::vector<int> ran;  // written by the worker only, read after WaitIdle
    std::vector<std::thread::id> where;
    for (int i = 0; i < 100; ++i)
        worker.Post([&, i] {
            ran.push_back(i);
            where.push_back(std::this_thread::get_id());
        });
    worker.WaitIdle();
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(ran[i], i);
        EXPECT_EQ(where[i], worker.Id());
    }
    EXPECT_NE(worker.Id(), std::this_thread::get_id());
}

TEST(WorkerThreadTest, StoppingCutsAPendingDelayShortAndDropsQueuedTasks) {
    std::atomic<int> ran{0};
    // Each posted lambda copies this pointer, so a count of 1 at the end proves that both were
    // destroyed along with the worker.
    auto capture = std::make_shared<int>(7);
    {
        WorkerThread worker("test");
        worker.Post([&ran, capture] { ++ran; }, std::chrono::hours(1));
        // Has no delay of its own but queues behind the one-hour task, so neither may have run
        // when the worker goes.
        worker.Post([&ran, capture] { ++ran; });
    }  // returns at once: the hour is not waited
    EXPECT_EQ(ran.load(), 0);
    EXPECT_EQ(capture.use_count(), 1) << "dropped tasks release what they captured";
}

TEST(WorkerThreadTest, WaitIdleWithNothingQueuedReturns) {
    WorkerThread worker("test");
    // Nothing was ever posted here; waiting for a first task would hang the test.
    worker.WaitIdle();
    worker.Post([] {}, std::chrono::milliseconds(5));
    worker.WaitIdle();
    SUCCEED();
}

}  // namespace
}  // namespace platform
