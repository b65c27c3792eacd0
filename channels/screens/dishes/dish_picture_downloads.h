// Dish pictures fetched into the image cache on up to five threads. Each read has a time-out and
// a size cap; a finished picture is handed to the main loop without waiting for it, and
// cancelling ends the reads in flight at once.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "kit/runloop/operation_queue.h"

class SignatureDish;

class DishPictureDownloads {
public:
    static constexpr size_t kMaxConcurrent = 5;
    static constexpr double kTimeOutSeconds = 30;
    static constexpr size_t kMaxPictureBytes = size_t{4} << 20;
    // Runs on the main loop for every picture that reached the cache; it must hold its owner
    // weakly.
    using Arrived = std::function<void(const std::shared_ptr<SignatureDish>&)>;

    DishPictureDownloads();
    // Cancels and joins; the reads in flight end at once.
    ~DishPictureDownloads();

    // Cancels the previous batch, then queues one read per dish.
    void start(const std::vector<std::shared_ptr<SignatureDish>>& dishes, Arrived arrived);
    void cancelAll();
    size_t operationCount() const { return queue_.operationCount(); }
    size_t runningCount() const { return queue_.runningCount(); }

private:
    struct Batch;
    std::shared_ptr<Batch> batch_;
    kit::OperationQueue queue_;
};
