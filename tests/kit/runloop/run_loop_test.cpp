#include "kit/runloop/run_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kit/runloop/named_thread.h"

namespace {

using kit::RunLoop;
using kit::Timer;

class RunLoopTest : public ::testing::Test {
protected:
    kit::VirtualClock clock;
    RunLoop& loop = RunLoop::main();
};

TEST_F(RunLoopTest, DelayedCallsFireInTimeOrderWithTheClockAtTheirTime) {
    std::vector<std::pair<std::string, double>> fired;
    auto note = [&](std::string name) {
        return [&fired, &loop = loop, name] { fired.emplace_back(name, loop.now()); };
    };
    const double t0 = clock.now();
    loop.after(3, note("c"));
    loop.after(1, note("a1"));
    loop.after(2, note("b"));
    loop.after(1, note("a2"));  // same time: in the order scheduled
    loop.after(0, note("now"));

    clock.runUntilIdle();
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].first, "now");

    clock.advance(2.5);
    ASSERT_EQ(fired.size(), 4u);
    EXPECT_EQ(fired[1], std::make_pair(std::string("a1"), t0 + 1));
    EXPECT_EQ(fired[2], std::make_pair(std::string("a2"), t0 + 1));
    EXPECT_EQ(fired[3], std::make_pair(std::string("b"), t0 + 2));
    EXPECT_EQ(clock.now(), t0 + 2.5);

    clock.advance(0.5);
    ASSERT_EQ(fired.size(), 5u);
    EXPECT_EQ(fired[4].first, "c");
}

TEST_F(RunLoopTest, WorkScheduledWhileAdvancingFiresInsideTheSameAdvance) {
    std::vector<double> at;
    const double t0 = clock.now();
    loop.after(1, [&] {
        at.push_back(loop.now() - t0);
        loop.post([&] { at.push_back(loop.now() - t0); });
        loop.after(0.5, [&] { at.push_back(loop.now() - t0); });
        loop.after(5, [&] { at.push_back(-1); });
    });
    clock.advance(2);
    EXPECT_EQ(at, (std::vector<double>{1, 1, 1.5}));
}

TEST_F(RunLoopTest, RepeatingTimerFiresEachIntervalUntilInvalidatedFromItsCallback) {
    int count = 0;
    auto timer = Timer::schedule(1.0, true, [&](Timer& t) {
        if (++count == 5) t.invalidate();
    });
    clock.advance(3.5);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(timer->isValid());
    clock.advance(10);
    EXPECT_EQ(count, 5);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(RunLoopTest, OneShotTimerFiresOnceAndInvalidatedTimerNever) {
    int once = 0, never = 0;
    std::weak_ptr<Timer> weakOnce = Timer::schedule(0.45, false, [&](Timer&) { ++once; });
    auto stopped = Timer::schedule(0.45, false, [&](Timer&) { ++never; });
    stopped->invalidate();
    clock.advance(0.44);
    EXPECT_EQ(once, 0);
    clock.advance(5);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(never, 0);
    EXPECT_TRUE(weakOnce.expired());  // the loop let go of it after firing
}

TEST_F(RunLoopTest, ZeroIntervalRepeatingTimerDoesNotSpin) {
    int count = 0;
    auto timer = Timer::schedule(0, true, [&](Timer&) { ++count; });
    clock.runUntilIdle();
    clock.advance(0.001);
    EXPECT_GT(count, 0);
    EXPECT_LE(count, 11);
    timer->invalidate();
}

TEST_F(RunLoopTest, TimerTargetIsHeldWeakly) {
    struct Target {
        int ticks = 0;
    };
    auto target = std::make_shared<Target>();
    std::weak_ptr<Target> watch = target;
    auto timer = Timer::scheduleFor(target, 1.0, true, [](Target& t, Timer&) { ++t.ticks; });
    clock.advance(2);
    EXPECT_EQ(target->ticks, 2);
    target.reset();
    EXPECT_TRUE(watch.expired());  // the timer did not keep it
    clock.advance(2);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(RunLoopTest, FireAfterMovesTheNextFiring) {
    int count = 0;
    auto timer = Timer::schedule(1.0, true, [&](Timer&) { ++count; });
    timer->fireAfter(10);
    clock.advance(9.5);
    EXPECT_EQ(count, 0);
    clock.advance(1);  // fires at 10, then again at 11 is still ahead
    EXPECT_EQ(count, 1);
    clock.advance(1);
    EXPECT_EQ(count, 2);
    timer->invalidate();
}

TEST_F(RunLoopTest, CancelledAndOwnerlessDelayedCallsDoNotRun) {
    struct Owner {};
    auto owner = std::make_shared<Owner>();
    auto other = std::make_shared<Owner>();
    std::vector<std::string> ran;

    auto cancelled = loop.after(1, [&] { ran.push_back("cancelled"); });
    loop.after(1, owner, [&] { ran.push_back("owner-a"); });
    loop.after(2, owner, [&] { ran.push_back("owner-b"); });
    loop.after(1, other, [&] { ran.push_back("other"); });
    auto gone = std::make_shared<Owner>();
    loop.after(1, gone, [&] { ran.push_back("gone"); });
    gone.reset();

    EXPECT_TRUE(cancelled.isPending());
    cancelled.cancel();
    EXPECT_FALSE(cancelled.isPending());
    loop.cancelDelayedCalls(owner.get());
    clock.advance(3);
    EXPECT_EQ(ran, std::vector<std::string>{"other"});
}

TEST_F(RunLoopTest, ANewVirtualClockStartsWithACleanLoop) {
    bool ran = false;
    {
        kit::VirtualClock inner;
        loop.after(1, [&] { ran = true; });
        loop.post([&] { ran = true; });
    }
    clock.advance(5);
    EXPECT_FALSE(ran);
}

TEST_F(RunLoopTest, PostsFromOtherThreadsRunOnTheLoopThreadInOrder) {
    std::vector<int> seen;
    std::atomic<bool> offThread{false};
    const auto loopThread = std::this_thread::get_id();
    {
        kit::NamedThread worker("poster", [&] {
            for (int i = 0; i < 200; ++i)
                loop.post([&, i] {
                    if (std::this_thread::get_id() != loopThread) offThread = true;
                    seen.push_back(i);
                });
        });
        EXPECT_TRUE(loop.runUntil([&] { return seen.size() == 200; }, 10));
    }
    EXPECT_FALSE(offThread);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(seen[i], i);
}

TEST_F(RunLoopTest, RunUntilGivesUpAtItsTimeout) {
    EXPECT_FALSE(loop.runUntil([] { return false; }, 0));
    bool ran = false;
    loop.post([&] { ran = true; });
    EXPECT_TRUE(loop.runUntil([&] { return ran; }, 0));
}

// Work that posts its successor, as chunks of an answer that never ends arrive.
TEST_F(RunLoopTest, ASteadyStreamOfWorkDoesNotHoldOffTheDeadlineOrQuit) {
    size_t handed = 0;
    size_t quitAt = 0;
    std::function<void()> chunk = [&] {
        ++handed;
        if (handed == quitAt) loop.quit();
        loop.post(chunk);
    };
    loop.post(chunk);
    // A short chain still finishes past the deadline; the stream is cut a little later.
    EXPECT_FALSE(loop.runUntil([] { return false; }, 0));
    EXPECT_LT(handed, 1000u) << "the deadline had passed before the first round";
    handed = 0;
    loop.runFor(0);
    EXPECT_LT(handed, 1000u);
    handed = 0;
    quitAt = 3;
    loop.run();
    EXPECT_LT(handed, 1000u) << "run() went on after quit()";
    loop.discardAll();
}

TEST_F(RunLoopTest, TheHookBeforeWaitingSeesAllWorkDoneAndWorkIsCounted) {
    std::vector<std::string> log;
    const uint64_t start = loop.workCount();
    loop.setBeforeWaiting([&] {
        log.push_back("hook after " + std::to_string(loop.workCount() - start));
        // Work the hook makes runs, and the hook comes again, before the loop would wait.
        if (log.size() == 3) loop.post([&] { log.push_back("posted by the hook"); });
        else if (log.size() > 3) loop.quit();
    });
    loop.post([&] { log.push_back("posted"); });
    loop.after(0, [&] { log.push_back("timer"); });
    loop.run();
    loop.setBeforeWaiting({});
    EXPECT_EQ(log, (std::vector<std::string>{"posted", "timer", "hook after 2", "posted by the hook", "hook after 3"}));
}

TEST_F(RunLoopTest, QuitFromAnotherThreadEndsRun) {
    // The quitter calls quit() itself, once the loop is seen running. A watchdog ends a loop
    // that did not hear it through posted work, so the fault shows as a failure, not a hang.
    std::mutex mutex;
    std::condition_variable changed;
    bool running = false, returned = false;
    std::atomic<bool> watchdogFired{false};
    loop.post([&] {
        std::lock_guard lock(mutex);
        running = true;
        changed.notify_all();
    });
    kit::NamedThread quitter("quitter", [&] {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return running; });
        lock.unlock();
        loop.quit();
    });
    kit::NamedThread watchdog("watchdog", [&] {
        std::unique_lock lock(mutex);
        if (changed.wait_for(lock, std::chrono::seconds(10), [&] { return returned; })) return;
        watchdogFired = true;
        loop.post([&] { loop.quit(); });
    });
    loop.run();
    {
        std::lock_guard lock(mutex);
        returned = true;
        changed.notify_all();
    }
    quitter.join();
    watchdog.join();
    EXPECT_TRUE(running);
    EXPECT_FALSE(watchdogFired) << "run() did not end on the other thread's quit()";
}

TEST(NamedThread, RunsUnderItsNameAndIsJoinedByItsOwner) {
    std::string seen;
    bool done = false;
    {
        kit::NamedThread t("kovra-a-very-long-thread-name", [&] {
            seen = kit::NamedThread::currentName();
            done = true;
        });
        EXPECT_EQ(t.name(), "kovra-a-very-long-thread-name");
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(seen, "kovra-a-very-lo");
}

}  // namespace
