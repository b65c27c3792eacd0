// Work on background threads: at most N operations at once, cancel-all, completions on the main loop.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kit/runloop/named_thread.h"

namespace kit {

class RunLoop;
class OperationQueue;

// One piece of work. The body checks isCancelled() at convenient points; the queue never
// interrupts it.
class Operation {
public:
    bool isCancelled() const { return cancelled_.load(); }
    void cancel() { cancelled_.store(true); }
    bool isFinished() const { return finished_.load(); }

    // Runs fn on the main thread and returns when it has run. From the main thread it runs at
    // once. Never deadlocks against a main thread that waits for this queue through
    // waitUntilAllFinished() or the queue's destructor: those waits run pending hops themselves.
    // (A main thread blocked in any other wait on a worker that hops would deadlock: wait through
    // the queue.) False, fn not run, for an operation that was never queued.
    bool runOnMainAndWait(const std::function<void()>& fn);

private:
    friend class OperationQueue;
    OperationQueue* queue_ = nullptr;
    std::function<void(Operation&)> body_;
    std::function<void(bool cancelled)> completion_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
};

class OperationQueue {
public:
    // Made on the main thread (the thread that runs `mainLoop`); completions are posted there.
    explicit OperationQueue(std::string name, size_t maxConcurrent = 1);
    OperationQueue(std::string name, size_t maxConcurrent, RunLoop& mainLoop);
    // Cancels what has not started, waits for the running operations (running their hops to
    // the main thread meanwhile) and joins the workers.
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    // Queues the body; completion(cancelled) runs afterwards on the main loop, also for an
    // operation cancelled before it started (whose body then never runs).
    std::shared_ptr<Operation> add(std::function<void(Operation&)> body,
                                   std::function<void(bool cancelled)> completion = {});
    void cancelAll();
    // Blocks until nothing is queued or running. On the main thread it serves hops meanwhile.
    void waitUntilAllFinished();

    size_t maxConcurrent() const { return maxConcurrent_; }
    size_t operationCount() const;  // queued and running
    size_t runningCount() const;

private:
    friend class Operation;
    void workerLoop();
    void finished(const std::shared_ptr<Operation>& op);
    void hop(const std::function<void()>& fn);
    void serveHops(std::unique_lock<std::mutex>& lock);

    struct Hop;

    const std::string name_;
    const size_t maxConcurrent_;
    RunLoop& mainLoop_;
    const std::thread::id mainThread_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::shared_ptr<Operation>> queued_;
    std::vector<std::shared_ptr<Operation>> running_;
    std::deque<std::shared_ptr<Hop>> hops_;
    std::vector<NamedThread> workers_;
    size_t idleWorkers_ = 0;
    bool stopping_ = false;
};

}  // namespace kit
