// The HTTP transport of the server protocol: one request at a time, results to a delegate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/net/http_client.h"

// Sends GET and POST requests through the asynchronous HTTP client and reports chunks,
// completion and failure to its delegate. The delegate is not retained: each action runs
// only while the delegate exists and the action is set. A new send, cancel() or destruction
// drops the running request without any callback for it. Used on the main thread.
class HttpConnection {
public:
    // The setting naming a PEM certificate trusted for HTTPS servers on this machine.
    static constexpr const char* kLoopbackCertificateKey = "loopbackCertificateFile";

    using FinishAction =
        std::function<void(HttpConnection& connection, const std::vector<uint8_t>& body)>;
    using FailAction = std::function<void(HttpConnection& connection)>;
    using ReceiveDataAction =
        std::function<void(HttpConnection& connection, const std::vector<uint8_t>& chunk)>;

    HttpConnection(std::weak_ptr<void> delegate, FinishAction finishAction, FailAction failAction,
                   ReceiveDataAction receiveDataAction);
    // The same, with the delegate's member functions as actions (each may be nullptr).
    template <class T>
    static std::unique_ptr<HttpConnection> create(
        const std::shared_ptr<T>& delegate,
        void (T::*finishAction)(HttpConnection&, const std::vector<uint8_t>&),
        void (T::*failAction)(HttpConnection&),
        void (T::*receiveDataAction)(HttpConnection&, const std::vector<uint8_t>&));
    ~HttpConnection();
    HttpConnection(const HttpConnection&) = delete;
    HttpConnection& operator=(const HttpConnection&) = delete;

    void setReceiveDataAction(ReceiveDataAction receiveDataAction);

    // GET of `url` with "?" and `params` appended when given; the whole body comes with the
    // finish action. Nothing happens for an empty URL.
    void asyncGet(const std::string& url, const std::optional<std::string>& params);
    // POST of `body` (sent only when not empty); the answer comes in chunks to the receive-data
    // action and the finish action's body is empty.
    void asyncPost(const std::string& url, const std::vector<uint8_t>& body, bool isEncryptPara,
                   const std::optional<std::string>& requestVersion);
    void asyncImagePost(const std::string& url, const std::vector<uint8_t>& body,
                        const std::string& boundary, bool isEncryptPara,
                        const std::optional<std::string>& requestVersion);
    void cancel();

    void setTimeOutSeconds(double seconds) { timeOutSeconds_ = seconds; }
    double timeOutSeconds() const { return timeOutSeconds_; }

    // The longest answer taken, by default one of the server protocol: its largest answers (lists
    // of places, the bootstrap) are a few hundred KB. A longer one, such as a peer that never
    // stops sending, ends as a transport failure does, so its bytes are never all kept.
    static constexpr size_t kMaxAnswerBytes = size_t{16} << 20;
    void setMaxAnswerBytes(size_t bytes) { maxAnswerBytes_ = bytes; }
    size_t maxAnswerBytes() const { return maxAnswerBytes_; }

    // The client request started last, kept after it ended until the next send or cancel.
    const std::shared_ptr<kit::HttpTask>& request() const { return request_; }
    int statusCode() const { return statusCode_; }
    bool hasError() const { return hasError_; }
    const std::string& errorMessage() const { return errorMessage_; }
    const std::string& errorDetail() const { return errorDetail_; }

private:
    void send(kit::HttpRequest request, bool deliverChunks);
    void finished(const kit::HttpResponse& response, bool chunked);
    void failed(const kit::HttpError& error, int status);
    void receivedData(int status, const std::vector<uint8_t>& chunk);

    std::shared_ptr<kit::HttpTask> request_;
    bool running_ = false;
    int statusCode_ = 0;
    std::weak_ptr<void> delegate_;
    FinishAction finishAction_;
    FailAction failAction_;
    ReceiveDataAction receiveDataAction_;
    bool hasError_ = false;
    std::string errorMessage_;
    std::string errorDetail_;
    double timeOutSeconds_ = kit::HttpClient::kDefaultTimeoutSeconds;
    size_t maxAnswerBytes_ = kMaxAnswerBytes;
};

template <class T>
std::unique_ptr<HttpConnection> HttpConnection::create(
    const std::shared_ptr<T>& delegate,
    void (T::*finishAction)(HttpConnection&, const std::vector<uint8_t>&),
    void (T::*failAction)(HttpConnection&),
    void (T::*receiveDataAction)(HttpConnection&, const std::vector<uint8_t>&)) {
    // The actions run only while the connection's weak delegate locks, so the raw pointer
    // they hold is alive whenever they are called.
    T* target = delegate.get();
    FinishAction finish, data;
    FailAction fail;
    if (finishAction)
        finish = [target, finishAction](HttpConnection& c, const std::vector<uint8_t>& b) {
            (target->*finishAction)(c, b);
        };
    if (failAction) fail = [target, failAction](HttpConnection& c) { (target->*failAction)(c); };
    if (receiveDataAction)
        data = [target, receiveDataAction](HttpConnection& c, const std::vector<uint8_t>& b) {
            (target->*receiveDataAction)(c, b);
        };
    return std::make_unique<HttpConnection>(std::weak_ptr<void>(delegate), std::move(finish),
                                            std::move(fail), std::move(data));
}
