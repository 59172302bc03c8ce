/*
 * Runs posted tasks in order on a private thread, with one mutex guarding the queue and both
 * flags. Post appends and signals wake; Run waits for the front item's due time, executes it
 * unlocked, and signals idle once the queue is empty. The destructor sets stopping, which ends
 * both of Run's waits.
 */
#include "platform/WorkerThread.h"

#include <cassert>

namespace platform {

WorkerThread::WorkerThread(std::string name) : name(std::move(name)), thread([this] { Run(); }) {}

WorkerThread::~WorkerThread() {
    assert(std::this_thread::get_id() != thread.get_id() && "a worker cannot stop itself");
    std::deque<Item> dropped;
    {
        std::lock_guard lock(mutex);
        stopping = true;
        dropped.swap(queue);
    }
    wake.notify_all();
    thread.join();
    // The dropped tasks are destroyed here, after the join and outside the lock.
}

void WorkerThread::Post(Task task, std::chrono::milliseconds delay) {
    if (!task) return;
    {
        std::lock_guard lock(mutex);
        if (stopping) return;
        queue.push_back({std::chrono::steady_clock::now() + delay, std::move(task)});
    }
    wake.notify_all();
}

void WorkerThread::WaitIdle() {
    assert(std::this_thread::get_id() != thread.get_id() && "WaitIdle from a worker task");
    std::unique_lock lock(mutex);
    idle.wait(lock, [this] { return stopping || (queue.empty() && !running); });
}

void WorkerThread::Run() {
    std::unique_lock lock(mutex);
    while (true) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping) break;
        running = true;
        const auto due = queue.front().due;
        wake.wait_until(lock, due, [this] { return stopping; });
        // This check must come before the queue is touched again: the destructor empties the queue
        // when it sets stopping, so front() would then have no element to return.
        if (stopping) break;
        Task task = std::move(queue.front().task);
        queue.pop_front();
        lock.unlock();
        task();
        task = nullptr;  // captures die on the worker, before it reports idle
        lock.lock();
        running = false;
        if (queue.empty()) idle.notify_all();
    }
    running = false;
    idle.notify_all();
}

}  // namespace platform
