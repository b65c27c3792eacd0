// The small HTTP connection of the map-data requests: one POST or GET at a time, blocking or not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/net/http_client.h"

// Raised by a blocking request that got no complete HTTP answer at all.
class NotHTTPURLResponse : public std::runtime_error {
public:
    NotHTTPURLResponse() : std::runtime_error("response is not kind of NSHTTPURLResponse") {}
    static constexpr const char* kName = "NotHTTPURLResponse";
};

// Non-blocking exchanges report on the run loop of the thread that started them (the main
// loop unless told otherwise); a blocking exchange reports on the calling thread before it
// returns. Data chunks are passed on only while the status is 200. Once cancelled or
// destroyed, nothing is reported for the running exchange. The delegate is not kept alive:
// when one is given, the actions run only while it exists.
class LightWeightHttpConnect {
public:
    using FinishAction = std::function<void(LightWeightHttpConnect& connection)>;
    using FailAction = std::function<void(LightWeightHttpConnect& connection)>;
    using ReceiveDataAction =
        std::function<void(LightWeightHttpConnect& connection, std::span<const uint8_t> chunk)>;
    using SyncAction =
        std::function<void(LightWeightHttpConnect& connection, const std::vector<uint8_t>& body)>;

    static constexpr double kSyncTimeoutSeconds = 15.0;
    // The longest answer taken unless the owner says otherwise: the map-data answers are small
    // control answers or byte ranges whose length the request itself names, so each request
    // sets its own bound before it sends. A longer answer fails like a cut one.
    static constexpr size_t kDefaultMaxAnswerBytes = size_t{1} << 20;

    LightWeightHttpConnect(std::weak_ptr<void> delegate, FinishAction finishAction,
                           FailAction failAction, ReceiveDataAction receiveDataAction,
                           SyncAction syncAction);
    // Without a delegate the actions always run (the owner of the connection is the observer).
    LightWeightHttpConnect(FinishAction finishAction, FailAction failAction,
                           ReceiveDataAction receiveDataAction, SyncAction syncAction);
    ~LightWeightHttpConnect();
    LightWeightHttpConnect(const LightWeightHttpConnect&) = delete;
    LightWeightHttpConnect& operator=(const LightWeightHttpConnect&) = delete;

    void setReceiveDataAction(ReceiveDataAction receiveDataAction);
    // Applies to exchanges started afterwards.
    void setMaxAnswerBytes(size_t bytes) { maxAnswerBytes_ = bytes; }
    size_t maxAnswerBytes() const { return maxAnswerBytes_; }

    // Blocking POST with a 15 s time-out. Throws NotHTTPURLResponse (after the failure action)
    // when no complete answer came, also when the canceller ended the wait.
    void synchronousRequest(const std::string& url, const std::vector<uint8_t>& body,
                            kit::HttpSendCanceller* canceller = nullptr);
    // The last two arguments are not used.
    void asyncPost(const std::string& url, const std::vector<uint8_t>& body, bool isEncryptPara,
                   const std::optional<std::string>& requestVersion);
    // GET of the URL; the parameters are not used.
    void asyncGet(const std::string& url, const std::optional<std::string>& params);
    // Cancels a running exchange and starts a new one; nothing when the URL or method is empty.
    void requestWithUrl(const std::string& url, const std::vector<uint8_t>& body,
                        const std::string& method);
    void cancel();

    int statusCode() const { return statusCode_; }
    const std::string& errorMessage() const { return errorMessage_; }
    const std::string& errorDetail() const { return errorDetail_; }
    bool isRunning() const { return connection_ != nullptr; }

    // Where non-blocking exchanges report; the main loop by default.
    kit::RunLoop* loop = nullptr;

private:
    bool delegateAnswers() const;
    void failureEvent();
    void finished(const kit::HttpResponse& response);
    void failed(const kit::HttpError& error);

    std::shared_ptr<kit::HttpTask> connection_;
    int statusCode_ = 0;
    bool hasDelegate_ = false;
    std::weak_ptr<void> delegate_;
    FinishAction finishAction_;
    FailAction failAction_;
    ReceiveDataAction receiveDataAction_;
    SyncAction syncAction_;
    std::string errorMessage_;
    std::string errorDetail_;
    size_t maxAnswerBytes_ = kDefaultMaxAnswerBytes;
};
