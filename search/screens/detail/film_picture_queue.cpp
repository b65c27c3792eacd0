/*
 * Fetches queued film pictures one at a time through a single shared image request, for one owning
 * screen at a time. takeOver cancels the previous request, clears the queue and installs a new row
 * reload callback. Each finished fetch reloads the front picture's row, marks that picture cached,
 * pops it and sends the next. release acts only for the current owner.
 */
#include "search/screens/detail/film_picture_queue.h"

#include <optional>
#include <vector>

#include "protocol/images/find_image_request.h"
#include "protocol/images/picture.h"

FilmPictureQueue& FilmPictureQueue::shared() {
    static FilmPictureQueue queue;
    return queue;
}

void FilmPictureQueue::takeOver(const std::shared_ptr<void>& owner, std::function<void(int)> reloadRow) {
    if (request_) request_->cancelRequest();
    // A new token for each owner: answers to the old request find their weak pointer expired and
    // are dropped.
    alive_ = std::make_shared<int>(0);
    std::weak_ptr<int> alive = alive_;
    request_ = FindImageRequest::initWithDelegate(alive_, [this, alive](FindImageRequest&, const auto& data) {
        if (alive.lock()) finished(data);
    });
    pictures_.clear();
    rows_.clear();
    owner_ = owner;
    // The address is kept for ownedBy, since the stored owner is only weakly held.
    ownerAddress_ = owner.get();
    reloadRow_ = std::move(reloadRow);
}

bool FilmPictureQueue::ownedBy(const void* owner) const { return owner && owner == ownerAddress_; }

void FilmPictureQueue::release(const void* owner) {
    if (!ownedBy(owner)) return;
    if (request_) request_->cancelRequest();
    request_.reset();
    alive_.reset();
    pictures_.clear();
    rows_.clear();
    owner_.reset();
    ownerAddress_ = nullptr;
    reloadRow_ = nullptr;
}

void FilmPictureQueue::enqueue(std::shared_ptr<Picture> picture, int row) {
    if (!picture) return;
    pictures_.push_back(std::move(picture));
    rows_.push_back(row);
}

void FilmPictureQueue::sendImageRequest() {
    // One fetch at a time: a send while loading is skipped, because finished sends the next.
    if (!request_ || request_->isLoading() || pictures_.empty()) return;
    // A picture without a URL is requested with an empty string.
    request_->setRequestUrl(pictures_.front()->url().value_or(""));
    request_->sendRequest();
}

void FilmPictureQueue::finished(const std::optional<std::vector<uint8_t>>& data) {
    // The request has already written the picture into the image cache.
    if (data && !rows_.empty() && !owner_.expired() && reloadRow_) reloadRow_(rows_.front());
    if (!pictures_.empty()) {
        // The front is marked cached and popped even without data, so one failed picture does not
        // stall the queue.
        pictures_.front()->setDataStatus(Picture::Cached);
        pictures_.pop_front();
        if (!rows_.empty()) rows_.pop_front();
    }
    sendImageRequest();
}
