/*
 * Downloads one image through an HttpConnection whose weak delegate is the request itself, so
 * connection callbacks stop once the request is released. sendRequest clears the buffer and issues
 * a GET. Any chunks and the final body collect in serverData_. finishedData caches those bytes
 * under the URL and hands them to the finished action, while requestFailed hands over nothing.
 */
#include "protocol/images/find_image_request.h"

#include "context/context.h"
#include "protocol/http_connection.h"
#include "protocol/images/img_cache.h"

std::shared_ptr<FindImageRequest> FindImageRequest::initWithDelegate(
    std::weak_ptr<void> delegate, FinishedAction finishedRequestAction) {
    // The constructor is private, so every request is owned by a shared_ptr, which
    // shared_from_this in the handlers requires.
    std::shared_ptr<FindImageRequest> request(new FindImageRequest());
    request->delegate_ = std::move(delegate);
    request->finishedRequestAction_ = std::move(finishedRequestAction);
    request->httpConnection_ = HttpConnection::create(request, &FindImageRequest::finishedData,
                                                      &FindImageRequest::requestFailed,
                                                      &FindImageRequest::didReceiveData);
    request->httpConnection_->setTimeOutSeconds(kTimeOutSeconds);
    // An answer above the 8 MB cap ends through requestFailed.
    request->httpConnection_->setMaxAnswerBytes(kMaxPictureBytes);
    return request;
}

FindImageRequest::~FindImageRequest() {
    delegate_.reset();
    finishedRequestAction_ = nullptr;
    httpConnection_.reset();
}

void FindImageRequest::sendRequest() {
    isLoading_ = true;
    // The previous bytes go here, which is why handed-over bytes must be used or copied at once.
    serverData_.clear();
    httpConnection_->asyncGet(requestUrl_, std::nullopt);
}

void FindImageRequest::cancelRequest() {
    httpConnection_->cancel();
    isLoading_ = false;
}

void FindImageRequest::didReceiveData(HttpConnection&, const std::vector<uint8_t>& chunk) {
    serverData_.insert(serverData_.end(), chunk.begin(), chunk.end());
}

void FindImageRequest::finishedData(HttpConnection&, const std::vector<uint8_t>& body) {
    // Keeps the request alive while the action runs, since the action may release the last owner.
    auto keep = shared_from_this();
    isLoading_ = false;
    serverData_.insert(serverData_.end(), body.begin(), body.end());
    auto delegate = delegate_.lock();
    if (!delegate || !finishedRequestAction_) return;
    // The cache is written only when the delegate lives and an action is set, just before the
    // action runs.
    if (const auto& cache = Context::current().imgCache())
        cache->writeToFileWithName(requestUrl_, serverData_);
    auto action = finishedRequestAction_;
    action(*this, serverData_);
}

void FindImageRequest::requestFailed(HttpConnection&) {
    auto keep = shared_from_this();
    isLoading_ = false;
    auto delegate = delegate_.lock();
    if (!delegate || !finishedRequestAction_) return;
    auto action = finishedRequestAction_;
    action(*this, std::nullopt);
}
