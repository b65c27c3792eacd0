/*
 * Wraps the shared HTTP client so that each connection runs at most one request. Every async call
 * cancels the previous task and builds a request. send() then applies the timeout, the answer cap
 * and keep-alive, and starts the task with callbacks bound to this object. The callbacks land in
 * finished, failed and receivedData, which clear the running flag, decrease the network activity
 * indicator and record status and error text. They then call the owner's action only while the
 * weak delegate locks. The running flag keeps a later cancel() from decreasing the indicator a
 * second time for a request that already ended.
 */
#include "protocol/http_connection.h"

#include <utility>

#include "context/application_helper.h"
#include "context/context.h"
#include "context/soft_setting_config.h"

namespace {

// A certificate file named in the settings (empty by default) is trusted for servers on this
// machine only, such as the sample servers' order service; every other host is checked
// against the system's certificates.
void trustLoopbackCertificateOfSettings() {
    // Without a settings object, the client's trusted file stays as it is.
    const auto& settings = Context::current().softSettingConfig();
    if (!settings) return;
    auto file = settings->getConfigStringValueFromKey(HttpConnection::kLoopbackCertificateKey);
    // The file is set only when it differs from the current one, so repeated sends with the same
    // setting do not set it again.
    if (file && !file->empty() && kit::HttpClient::trustedCertificateFile() != file)
        kit::HttpClient::setTrustedCertificateFile(*file);
}

}  // namespace

HttpConnection::HttpConnection(std::weak_ptr<void> delegate, FinishAction finishAction,
                               FailAction failAction, ReceiveDataAction receiveDataAction)
    : delegate_(std::move(delegate)),
      finishAction_(std::move(finishAction)),
      failAction_(std::move(failAction)),
      receiveDataAction_(std::move(receiveDataAction)) {}

// Cancelling here drops the task, so no callback reaches a destroyed connection.
HttpConnection::~HttpConnection() {
    cancel();
    errorMessage_.clear();
    errorDetail_.clear();
}

void HttpConnection::setReceiveDataAction(ReceiveDataAction receiveDataAction) {
    receiveDataAction_ = std::move(receiveDataAction);
}

void HttpConnection::asyncGet(const std::string& url, const std::optional<std::string>& params) {
    if (url.empty()) return;
    // Any running request is dropped first; its callbacks never come, so its owner hears nothing
    // of it.
    cancel();
    kit::HttpRequest r;
    r.url = params ? url + "?" + *params : url;
    // false: no chunk callback, so the whole body arrives in the finish action.
    send(std::move(r), false);
}

void HttpConnection::asyncPost(const std::string& url, const std::vector<uint8_t>& body,
                               bool isEncryptPara,
                               const std::optional<std::string>& requestVersion) {
    if (url.empty()) return;
    cancel();
    kit::HttpRequest r;
    r.method = "POST";
    r.url = url;
    r.body = body;
    // Encrypted bodies go as multipart with the service type header when a version is given; plain
    // bodies go as form-urlencoded.
    if (isEncryptPara) {
        r.headers.emplace_back("Content-Type", "multipart/form-data");
        if (requestVersion) r.headers.emplace_back("qxServiceType", *requestVersion);
    } else {
        r.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    }
    send(std::move(r), true);
}

void HttpConnection::asyncImagePost(const std::string& url, const std::vector<uint8_t>& body,
                                    const std::string& boundary, bool isEncryptPara,
                                    const std::optional<std::string>& requestVersion) {
    if (url.empty()) return;
    cancel();
    kit::HttpRequest r;
    r.method = "POST";
    r.url = url;
    r.body = body;
    r.headers.emplace_back("Content-Encoding", "UTF-8");
    // The form type set for a plain upload is replaced by the multipart type below, so only
    // the service tag survives from this step.
    if (isEncryptPara && requestVersion) r.headers.emplace_back("qxServiceType", *requestVersion);
    // The boundary must be the one used to build the body, or the server cannot split the parts.
    r.headers.emplace_back("Content-Type", "multipart/form-data; boundary=" + boundary);
    send(std::move(r), true);
}

void HttpConnection::send(kit::HttpRequest request, bool deliverChunks) {
    trustLoopbackCertificateOfSettings();
    // Timeout and cap are read at each send, so a changed value applies from the next request on.
    request.timeoutSeconds = timeOutSeconds_;
    request.maxBodyBytes = maxAnswerBytes_;
    request.keepAlive = true;
    kit::HttpTask::Callbacks callbacks;
    // The task is owned by this connection and calls nothing once cancelled or destroyed, so
    // `this` is alive whenever these run.
    callbacks.finished = [this, deliverChunks](const kit::HttpResponse& response) {
        finished(response, deliverChunks);
    };
    callbacks.failed = [this](const kit::HttpError& error, int status) { failed(error, status); };
    if (deliverChunks)
        callbacks.data = [this](int status, const std::vector<uint8_t>& chunk) {
            receivedData(status, chunk);
        };
    request_ = kit::HttpClient::shared().start(std::move(request), std::move(callbacks));
    running_ = true;
    // Balanced by the decrease in finished, failed or cancel.
    ApplicationHelper::increaseNetworkActivityIndicator();
}

void HttpConnection::cancel() {
    // With no task ever started, there is nothing to cancel or balance.
    if (!request_) return;
    request_->cancel();
    request_.reset();
    // The task is reset even after it ended, but the indicator drops here only for a task still
    // running.
    if (running_) {
        running_ = false;
        ApplicationHelper::decreaseNetworkActivityIndicator();
    }
}

void HttpConnection::finished(const kit::HttpResponse& response, bool chunked) {
    running_ = false;
    ApplicationHelper::decreaseNetworkActivityIndicator();
    statusCode_ = response.status;
    // Only status 200 counts as success; any other, e.g. 404, goes to the fail action with the
    // status text as the detail.
    if (statusCode_ == 200) {
        auto delegate = delegate_.lock();
        if (!delegate || !finishAction_) return;
        // Copies: the action may destroy this connection (its owner lets go of it).
        auto action = finishAction_;
        // Chunked answers already went through receivedData, so the finish action gets an empty
        // body.
        if (chunked)
            action(*this, {});
        else
            action(*this, response.body);
        return;
    }
    hasError_ = true;
    errorMessage_ = "Server responded with an error";
    errorDetail_ = kit::httpStatusText(statusCode_);
    auto delegate = delegate_.lock();
    if (!delegate || !failAction_) return;
    auto action = failAction_;
    action(*this);
}

void HttpConnection::failed(const kit::HttpError& error, int status) {
    running_ = false;
    ApplicationHelper::decreaseNetworkActivityIndicator();
    statusCode_ = status;
    hasError_ = true;
    // A transport failure leaves the message empty; the detail is the client's text, and the
    // status is the one the client gave.
    errorMessage_.clear();
    errorDetail_ = error.message;
    auto delegate = delegate_.lock();
    if (!delegate || !failAction_) return;
    auto action = failAction_;
    action(*this);
}

void HttpConnection::receivedData(int status, const std::vector<uint8_t>& chunk) {
    statusCode_ = status;
    // Chunks of a non-200 answer are not forwarded, though their status is recorded.
    if (status != 200) return;
    auto delegate = delegate_.lock();
    if (!delegate || !receiveDataAction_) return;
    auto action = receiveDataAction_;
    action(*this, chunk);
}
