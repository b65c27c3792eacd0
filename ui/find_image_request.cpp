/*
 * Runs one image download. sendRequest opens an HTTP GET whose completion lands in finished or
 * failed, and both go through report. report calls the action only while the weakly held delegate
 * lives. Successful bodies are written to the image cache, keyed by the URL, before they are
 * reported.
 */
#include "ui/find_image_request.h"

#include "app/kovra_map_init.h"
#include "protocol/http_connection.h"
#include "ui/img_cache.h"

std::shared_ptr<FindImageRequest> FindImageRequest::initWithDelegate(
    std::weak_ptr<void> delegate, FinishedAction finishedRequestAction) {
    std::shared_ptr<FindImageRequest> request(new FindImageRequest());
    request->delegate_ = std::move(delegate);
    request->action_ = std::move(finishedRequestAction);
    return request;
}

FindImageRequest::~FindImageRequest() = default;

void FindImageRequest::sendRequest() {
    using DataAction = void (FindImageRequest::*)(HttpConnection&, const std::vector<uint8_t>&);
    // Assigning connection_ destroys any previous connection. No per-chunk data callback is set,
    // so the body arrives whole in finished.
    connection_ = HttpConnection::create(shared_from_this(), &FindImageRequest::finished,
                                         &FindImageRequest::failed, DataAction{nullptr});
    connection_->setTimeOutSeconds(kTimeOutSeconds);
    connection_->asyncGet(requestUrl_, std::nullopt);
}

void FindImageRequest::finished(HttpConnection& connection, const std::vector<uint8_t>& body) {
    // An error page is not an image: it is neither cached nor handed on.
    int status = connection.statusCode();
    // A status of 0 passes, while 404 or 500 is reported as a failure and not cached.
    if (status != 0 && (status < 200 || status > 299)) {
        report(std::nullopt);
        return;
    }
    // With no live delegate or no action, the body is not even cached.
    if (delegate_.expired() || !action_) return;
    if (KovraMapInit* context = KovraMapInit::shared(); context && context->imgCache())
        context->imgCache()->writeToFileWithName(requestUrl_, body);
    report(body);
}

void FindImageRequest::failed(HttpConnection&) { report(std::nullopt); }

void FindImageRequest::report(const std::optional<std::vector<uint8_t>>& bytes) {
    // The strong reference keeps the request alive even if the action releases the caller's last
    // reference to it.
    auto keep = shared_from_this();
    if (auto delegate = delegate_.lock(); delegate && action_) action_(*this, bytes);
}
