// The process-wide queue of film pictures the place detail screens download, one at a time.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class FindImageRequest;
class Picture;

// The newest detail screen takes the queue over; it is held weakly, so that a screen closed by
// any path gets no reload, and a screen that leaves empties the queue it owns.
class FilmPictureQueue {
public:
    static FilmPictureQueue& shared();

    // A new request and empty queues, serving this screen; reloadRow is told the film row whose
    // picture arrived.
    void takeOver(const std::shared_ptr<void>& owner, std::function<void(int row)> reloadRow);
    // The screen leaves: when it owns the queue, the download stops and the queues empty.
    void release(const void* owner);
    void enqueue(std::shared_ptr<Picture> picture, int row);
    // Starts the first picture's download when nothing is loading.
    void sendImageRequest();
    size_t size() const { return pictures_.size(); }
    bool ownedBy(const void* owner) const;
    const std::shared_ptr<FindImageRequest>& request() const { return request_; }

private:
    void finished(const std::optional<std::vector<uint8_t>>& data);

    std::shared_ptr<FindImageRequest> request_;
    std::shared_ptr<int> alive_;
    std::deque<std::shared_ptr<Picture>> pictures_;
    std::deque<int> rows_;
    std::weak_ptr<void> owner_;
    const void* ownerAddress_ = nullptr;
    std::function<void(int)> reloadRow_;
};
