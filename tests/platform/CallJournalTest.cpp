/*
 * Tests a call journal under concurrent writers and with a file mirror. In the first test several
 * threads record under their own service names and are joined before the totals and per-service
 * order are checked. The second fixes the clock, records before, during and after mirroring, and
 * reads the file back to see which entries reached it.
 */
#include "platform/CallJournal.h"

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/util/Clock.h"

namespace platform {
namespace {

TEST(CallJournalTest, RecordsFromManyThreadsKeepEveryEntryInPerThreadOrder) {
    constexpr int kThreads = 6;
    constexpr int kPerThread = 2'000;
    CallJournal journal;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads run. The journal is
        // shared by reference and outlives the threads, which are joined below.
        writers.emplace_back([&journal, t] {
            for (int i = 0; i < kPerThread; ++i)
                journal.Record("svc" + std::to_string(t), "call", std::to_string(i));
        });
    }
    for (auto& writer : writers)
        writer.join();
    ASSERT_EQ(journal.Entries().size(), static_cast<size_t>(kThreads * kPerThread));
    // The order between threads is left to the scheduler, so order is checked only within one
    // service name, where a single thread wrote 0, 1, 2 and so on.
    for (int t = 0; t < kThreads; ++t) {
        const auto calls = journal.Calls("svc" + std::to_string(t));
        ASSERT_EQ(calls.size(), static_cast<size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i)
            ASSERT_EQ(calls[i].args, std::to_string(i));
    }
    EXPECT_EQ(journal.Count("svc0", "call"), kPerThread);
    EXPECT_EQ(journal.Count("svc0", "other"), 0);
}

TEST(CallJournalTest, MirrorWritesOneTimedLinePerEntryAndClearKeepsTheFile) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("crowdrun-journal-" + std::to_string(::getpid()));
    // The folders do not exist when MirrorToFile is called, so it has to create them for the
    // ASSERT to hold.
    const auto file = folder / "nested" / "services.log";
    std::filesystem::remove_all(folder);
    engine::Clock::SetFixed(1'000);
    {
        CallJournal journal;
        journal.Record("analytics", "before-mirror");
        ASSERT_TRUE(journal.MirrorToFile(file));
        journal.Record("analytics", "logEvent", "level_start, level=3");
        journal.Record("push", "detachHandlers");
        // Empties the entries in memory; the two lines already mirrored must stay in the file.
        journal.Clear();
        EXPECT_TRUE(journal.Entries().empty());
        journal.StopMirror();
        journal.Record("push", "after-stop");
    }
    engine::Clock::UseSystem();
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"1000 analytics logEvent level_start, level=3",
                                               "1000 push detachHandlers"}));
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform
