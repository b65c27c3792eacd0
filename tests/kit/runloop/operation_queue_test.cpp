#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "kit/runloop/clock.h"
#include "kit/runloop/operation_queue.h"
#include "kit/runloop/run_loop.h"

using namespace kit;

namespace {

// A gate the test opens; bodies wait at it (no sleeping, no timing).
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    int waiting = 0;
    void pass() {
        std::unique_lock lock(m);
        ++waiting;
        cv.notify_all();
        cv.wait(lock, [&] { return open; });
    }
    void arrive() {
        std::lock_guard lock(m);
        ++waiting;
        cv.notify_all();
    }
    void waitForWaiting(int n) {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return waiting >= n; });
    }
    void release() {
        std::lock_guard lock(m);
        open = true;
        cv.notify_all();
    }
};

TEST(OperationQueue, RunsAtMostTheLimitAndCompletesOnMain) {
    VirtualClock clock;
    for (size_t limit : {1u, 3u}) {
        SCOPED_TRACE(limit);
        OperationQueue queue("test-queue", limit);
        Gate gate;
        std::atomic<int> running{0}, peak{0};
        std::vector<bool> completions;
        std::vector<std::thread::id> completionThreads;
        for (int i = 0; i < 6; ++i)
            queue.add(
                [&](Operation&) {
                    int now = ++running;
                    int p = peak.load();
                    while (now > p && !peak.compare_exchange_weak(p, now)) {}
                    gate.pass();
                    --running;
                },
                [&](bool cancelled) {
                    completions.push_back(cancelled);
                    completionThreads.push_back(std::this_thread::get_id());
                });
        gate.waitForWaiting(int(limit));
        EXPECT_EQ(queue.runningCount(), limit);
        EXPECT_EQ(queue.operationCount(), 6u);
        gate.release();
        queue.waitUntilAllFinished();
        EXPECT_EQ(peak.load(), int(limit));
        EXPECT_TRUE(completions.empty());  // not until the main loop runs
        clock.runUntilIdle();
        EXPECT_EQ(completions, std::vector<bool>(6, false));
        for (auto id : completionThreads) EXPECT_EQ(id, std::this_thread::get_id());
    }
}

TEST(OperationQueue, CancelAllSkipsQueuedWorkAndFlagsRunningWork) {
    VirtualClock clock;
    OperationQueue queue("test-queue", 1);
    Gate gate;
    std::atomic<int> bodies{0};
    std::atomic<bool> sawCancel{false};
    std::vector<bool> completions;
    auto first = queue.add(
        [&](Operation& op) {
            ++bodies;
            gate.pass();
            sawCancel = op.isCancelled();
        },
        [&](bool c) { completions.push_back(c); });
    for (int i = 0; i < 3; ++i) queue.add([&](Operation&) { ++bodies; }, [&](bool c) { completions.push_back(c); });
    gate.waitForWaiting(1);
    queue.cancelAll();
    EXPECT_EQ(queue.operationCount(), 1u);  // only the running one is left
    gate.release();
    queue.waitUntilAllFinished();
    clock.runUntilIdle();
    EXPECT_EQ(bodies.load(), 1);
    EXPECT_TRUE(sawCancel.load());
    EXPECT_TRUE(first->isFinished());
    EXPECT_EQ(completions, (std::vector<bool>{true, true, true, true}));
    // The queue takes new work afterwards.
    queue.add([&](Operation&) { ++bodies; });
    queue.waitUntilAllFinished();
    EXPECT_EQ(bodies.load(), 2);
}

TEST(OperationQueue, HopToMainWhileMainWaitsForTheWorker) {
    VirtualClock clock;
    std::vector<std::thread::id> hopThreads;
    std::atomic<int> after{0};
    {
        OperationQueue queue("test-queue", 2);
        for (int i = 0; i < 4; ++i)
            queue.add([&](Operation& op) {
                EXPECT_TRUE(op.runOnMainAndWait([&] { hopThreads.push_back(std::this_thread::get_id()); }));
                ++after;
            });
        // Main blocks on the workers while they wait for main: the wait serves their hops.
        queue.waitUntilAllFinished();
        EXPECT_EQ(after.load(), 4);
        ASSERT_EQ(hopThreads.size(), 4u);
        for (auto id : hopThreads) EXPECT_EQ(id, std::this_thread::get_id());

        // The same holds for the destructor, once the operation has started.
        Gate started;
        queue.add([&](Operation& op) {
            started.arrive();
            op.runOnMainAndWait([&] { ++after; });
        });
        started.waitForWaiting(1);
    }
    EXPECT_EQ(after.load(), 5);
    clock.runUntilIdle();  // hop tasks left on the loop find their work done
    EXPECT_EQ(after.load(), 5);
}

}  // namespace
