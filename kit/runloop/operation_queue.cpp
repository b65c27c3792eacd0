/*
 * Runs operations on up to maxConcurrent worker threads that share the queue's mutex and condition
 * variable. add() queues an operation; a worker moves it to running_ and runs its body unless
 * cancelled; finished() posts the completion to the main loop. A worker's runOnMainAndWait()
 * publishes a Hop both to hops_ and to the main loop, so a main thread blocked in
 * waitUntilAllFinished() can run it itself. The Hop's claimed flag keeps it from running twice.
 */
#include "kit/runloop/operation_queue.h"

#include <algorithm>

#include "kit/runloop/run_loop.h"

namespace kit {

// A call waiting to run on the main thread. Whoever gets to it first runs it: the main loop
// (through a posted task) or a main thread blocked in a wait on the queue. It carries its own
// lock so that the posted task never touches a queue that may be gone by then.
struct OperationQueue::Hop {
    std::function<void()> fn;
    std::mutex m;
    std::condition_variable cv;
    bool claimed = false;
    bool done = false;

    void runOnce() {
        {
            std::lock_guard lock(m);
            // The claim is taken under the Hop's own lock, so whichever of the posted task or
            // serveHops() comes second returns without calling fn.
            if (claimed) return;
            claimed = true;
        }
        fn();
        {
            std::lock_guard lock(m);
            done = true;
        }
        cv.notify_all();
    }
};

bool Operation::runOnMainAndWait(const std::function<void()>& fn) {
    if (!queue_) return false;
    // Hopping from the main thread would block on a posted task that only this same thread could
    // run.
    if (std::this_thread::get_id() == queue_->mainThread_) {
        fn();
        return true;
    }
    queue_->hop(fn);
    return true;
}

OperationQueue::OperationQueue(std::string name, size_t maxConcurrent)
    : OperationQueue(std::move(name), maxConcurrent, RunLoop::main()) {}

OperationQueue::OperationQueue(std::string name, size_t maxConcurrent, RunLoop& mainLoop)
    : name_(std::move(name)),
      maxConcurrent_(std::max<size_t>(1, maxConcurrent)),
      mainLoop_(mainLoop),
      mainThread_(std::this_thread::get_id()) {}

OperationQueue::~OperationQueue() {
    {
        std::lock_guard lock(mutex_);
        // Setting stopping_ lets waiting workers return once the queue is empty. The wait finishes
        // before workers_ is cleared, and clearing it joins each NamedThread.
        stopping_ = true;
    }
    cancelAll();
    waitUntilAllFinished();
    changed_.notify_all();
    workers_.clear();  // joins
}

std::shared_ptr<Operation> OperationQueue::add(std::function<void(Operation&)> body,
                                               std::function<void(bool)> completion) {
    auto op = std::make_shared<Operation>();
    op->queue_ = this;
    op->body_ = std::move(body);
    op->completion_ = std::move(completion);
    std::lock_guard lock(mutex_);
    queued_.push_back(op);
    // Example: with one idle worker and two queued operations, 1 < 2 starts another thread,
    // provided fewer than maxConcurrent_ exist.
    if (idleWorkers_ < queued_.size() && workers_.size() < maxConcurrent_)
        workers_.emplace_back(name_, [this] { workerLoop(); });
    changed_.notify_all();
    return op;
}

void OperationQueue::cancelAll() {
    std::deque<std::shared_ptr<Operation>> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(queued_);
        for (auto& op : running_) op->cancel();
    }
    for (auto& op : dropped) {
        op->cancel();
        // Dropped operations never reach a worker, so they are marked finished here, and their
        // completion receives cancelled = true.
        op->finished_.store(true);
        if (op->completion_) mainLoop_.post([c = std::move(op->completion_)] { c(true); });
    }
    changed_.notify_all();
}

void OperationQueue::waitUntilAllFinished() {
    const bool onMain = std::this_thread::get_id() == mainThread_;
    std::unique_lock lock(mutex_);
    for (;;) {
        if (onMain) serveHops(lock);
        if (queued_.empty() && running_.empty()) return;
        // The wait also ends when a hop is published, because the worker that hopped cannot finish
        // until the main thread runs it.
        changed_.wait(lock, [&] {
            return (queued_.empty() && running_.empty()) || (onMain && !hops_.empty());
        });
    }
}

size_t OperationQueue::operationCount() const {
    std::lock_guard lock(mutex_);
    return queued_.size() + running_.size();
}

size_t OperationQueue::runningCount() const {
    std::lock_guard lock(mutex_);
    return running_.size();
}

void OperationQueue::workerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idleWorkers_;
        changed_.wait(lock, [&] { return stopping_ || !queued_.empty(); });
        --idleWorkers_;
        // The queue is empty on waking only when stopping_ is set, so the worker returns and its
        // thread can be joined.
        if (queued_.empty()) return;  // stopping
        auto op = queued_.front();
        queued_.pop_front();
        running_.push_back(op);
        lock.unlock();
        if (!op->isCancelled() && op->body_) op->body_(*op);
        finished(op);
        lock.lock();
    }
}

void OperationQueue::finished(const std::shared_ptr<Operation>& op) {
    {
        std::lock_guard lock(mutex_);
        running_.erase(std::find(running_.begin(), running_.end(), op));
        op->finished_.store(true);
        // The cancelled flag is read now, so a cancel that came while the body ran is reported.
        // The completion is moved out, so it is posted once.
        if (op->completion_)
            mainLoop_.post([c = std::move(op->completion_), cancelled = op->isCancelled()] { c(cancelled); });
        op->body_ = nullptr;
    }
    changed_.notify_all();
}

void OperationQueue::hop(const std::function<void()>& fn) {
    auto h = std::make_shared<Hop>();
    h->fn = fn;
    {
        std::lock_guard lock(mutex_);
        hops_.push_back(h);
    }
    changed_.notify_all();
    mainLoop_.post([h] { h->runOnce(); });
    {
        std::unique_lock lock(h->m);
        h->cv.wait(lock, [&] { return h->done; });
    }
    std::lock_guard lock(mutex_);
    hops_.erase(std::remove(hops_.begin(), hops_.end(), h), hops_.end());
}

void OperationQueue::serveHops(std::unique_lock<std::mutex>& lock) {
    while (!hops_.empty()) {
        auto h = hops_.front();
        hops_.pop_front();
        lock.unlock();
        h->runOnce();
        lock.lock();
    }
}

}  // namespace kit
