/*
 * Wraps kit::HttpClient for one POST or GET at a time. Non-blocking exchanges start in
 * requestWithUrl, whose task callbacks feed the data action, finished and failed. Both of those
 * end in dropping connection_, lowering the network activity count, and running the finish or fail
 * action. synchronousRequest sends on the caller's thread and answers through the sync or fail
 * action. Every action runs only while delegateAnswers() holds.
 */
#include "mapdata/requests/light_weight_http_connect.h"

#include <utility>

#include "context/application_helper.h"

namespace {

// The activity counter belongs to the main thread; blocking exchanges run on other threads
// and hand their changes to it in order.
void changeActivity(bool up, bool blocking) {
    // The change is built as a closure so the same code can run at once or be posted.
    auto change = [up] {
        if (up)
            ApplicationHelper::increaseNetworkActivityIndicator();
        else
            ApplicationHelper::decreaseNetworkActivityIndicator();
    };
    // Posting keeps a blocking exchange's raise ahead of its lower on the main loop's queue.
    if (blocking)
        kit::RunLoop::main().post(change);
    else
        change();
}

}  // namespace

// Only this constructor sets hasDelegate_, so only here are the actions gated on the delegate
// being alive.
LightWeightHttpConnect::LightWeightHttpConnect(std::weak_ptr<void> delegate,
                                               FinishAction finishAction, FailAction failAction,
                                               ReceiveDataAction receiveDataAction,
                                               SyncAction syncAction)
    : hasDelegate_(true),
      delegate_(std::move(delegate)),
      finishAction_(std::move(finishAction)),
      failAction_(std::move(failAction)),
      receiveDataAction_(std::move(receiveDataAction)),
      syncAction_(std::move(syncAction)) {}

LightWeightHttpConnect::LightWeightHttpConnect(FinishAction finishAction, FailAction failAction,
                                               ReceiveDataAction receiveDataAction,
                                               SyncAction syncAction)
    : finishAction_(std::move(finishAction)),
      failAction_(std::move(failAction)),
      receiveDataAction_(std::move(receiveDataAction)),
      syncAction_(std::move(syncAction)) {}

LightWeightHttpConnect::~LightWeightHttpConnect() { cancel(); }

void LightWeightHttpConnect::setReceiveDataAction(ReceiveDataAction receiveDataAction) {
    receiveDataAction_ = std::move(receiveDataAction);
}

// An empty weak_ptr counts as expired, so a connection built with an empty delegate never runs its
// actions.
bool LightWeightHttpConnect::delegateAnswers() const {
    return !hasDelegate_ || !delegate_.expired();
}

void LightWeightHttpConnect::synchronousRequest(const std::string& url,
                                                const std::vector<uint8_t>& body,
                                                kit::HttpSendCanceller* canceller) {
    kit::HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = body;
    request.timeoutSeconds = kSyncTimeoutSeconds;
    // The bound is read at send time, so a later setMaxAnswerBytes does not change this exchange.
    request.maxBodyBytes = maxAnswerBytes_;
    changeActivity(true, true);
    kit::HttpClient::Result result =
        kit::HttpClient::shared().send(std::move(request), 0, canceller);
    if (!result.ok()) {
        // Without a complete answer there is no status worth reporting: a cut answer is no
        // answer.
        statusCode_ = 0;
        errorMessage_.clear();
        errorDetail_ = result.error->message;
        changeActivity(false, true);
        if (delegateAnswers() && failAction_) {
            // A copy is run, so the action may replace failAction_ while it executes.
            auto action = failAction_;
            action(*this);
        }
        // The fail action has already run, so observers hear of the failure even if the caller
        // catches this.
        throw NotHTTPURLResponse();
    }
    statusCode_ = result.response.status;
    changeActivity(false, true);
    // A 200 with an empty body counts as a failure: it falls through to the fail action, and
    // errorDetail_ holds the status text.
    if (statusCode_ == 200 && !result.response.body.empty()) {
        if (delegateAnswers() && syncAction_) {
            auto action = syncAction_;
            action(*this, result.response.body);
        }
        return;
    }
    errorMessage_.clear();
    errorDetail_ = kit::httpStatusText(statusCode_);
    if (delegateAnswers() && failAction_) {
        auto action = failAction_;
        action(*this);
    }
}

void LightWeightHttpConnect::asyncPost(const std::string& url, const std::vector<uint8_t>& body,
                                       bool, const std::optional<std::string>&) {
    requestWithUrl(url, body, "POST");
}

void LightWeightHttpConnect::asyncGet(const std::string& url, const std::optional<std::string>&) {
    requestWithUrl(url, {}, "GET");
}

void LightWeightHttpConnect::requestWithUrl(const std::string& url,
                                            const std::vector<uint8_t>& body,
                                            const std::string& method) {
    // Returning before cancel() leaves any running exchange untouched.
    if (url.empty() || method.empty()) return;
    kit::HttpRequest request;
    request.method = method;
    request.url = url;
    request.body = body;
    request.maxBodyBytes = maxAnswerBytes_;
    // The old exchange's activity is lowered before the new one raises it, so the counter changes
    // by one net.
    cancel();
    statusCode_ = 0;
    changeActivity(true, false);
    kit::HttpTask::Callbacks callbacks;
    // The task belongs to this connection and reports nothing once cancelled or destroyed, so
    // `this` is alive whenever these run.
    callbacks.data = [this](int status, const std::vector<uint8_t>& chunk) {
        // The status is recorded from every chunk, but chunks under any other status are dropped.
        statusCode_ = status;
        if (status != 200 || !delegateAnswers() || !receiveDataAction_) return;
        auto action = receiveDataAction_;
        action(*this, chunk);
    };
    callbacks.finished = [this](const kit::HttpResponse& response) { finished(response); };
    callbacks.failed = [this](const kit::HttpError& error, int) { failed(error); };
    // The task reports on the given loop if one is set, otherwise on the main loop.
    connection_ = kit::HttpClient::shared().start(std::move(request), std::move(callbacks),
                                                  loop ? *loop : kit::RunLoop::main());
}

void LightWeightHttpConnect::cancel() {
    // Lowering only when a task exists keeps each raise paired with one lower.
    if (!connection_) return;
    connection_->cancel();
    connection_.reset();
    changeActivity(false, false);
}

void LightWeightHttpConnect::failureEvent() {
    // connection_ may already be null here; the count is lowered only once per exchange.
    if (connection_) {
        connection_.reset();
        changeActivity(false, false);
    }
    if (!delegateAnswers() || !failAction_) return;
    auto action = failAction_;  // the action may destroy this connection
    action(*this);
}

void LightWeightHttpConnect::finished(const kit::HttpResponse& response) {
    statusCode_ = response.status;
    // For example, a 404 sets errorDetail_ from the status text and goes to the fail action.
    if (statusCode_ != 200) {
        errorMessage_.clear();
        errorDetail_ = kit::httpStatusText(statusCode_);
        failureEvent();
        return;
    }
    // The task may still be running its own bookkeeping; dropping our handle is enough.
    connection_.reset();
    changeActivity(false, false);
    if (!delegateAnswers() || !finishAction_) return;
    auto action = finishAction_;
    action(*this);
}

void LightWeightHttpConnect::failed(const kit::HttpError& error) {
    errorMessage_.clear();
    errorDetail_ = error.message;
    // A transport failure has no complete answer, so no status is kept.
    statusCode_ = 0;
    failureEvent();
}
