// The protocol and shared state of one travel mode of the route plan screen.
#pragma once

#include <functional>
#include <memory>

#include "transit/records/start_end.h"
#include "transit/records/travel_mode.h"
#include "transit/requests/traffic_request.h"

class TrafficPlanViewController;

class TrafficPlanSubController : public std::enable_shared_from_this<TrafficPlanSubController> {
public:
    // Told YES when the mode is shown, NO when its request failed; called at most once.
    using SwitchHandler = std::function<void(bool)>;

    explicit TrafficPlanSubController(std::weak_ptr<StartEnd> startEnd) : startEnd(std::move(startEnd)) {}
    virtual ~TrafficPlanSubController() = default;

    // Keeps the handler as the pending one (replacing an earlier one); the mode then shows
    // itself when its result fits, or sends its request for the shared places.
    void trySwitchToWithSuccessfulHandler(SwitchHandler handler);
    // The mode stops being shown: it takes its view's side effects away.
    virtual void leave() {}
    virtual SegmentIndex segmentIndex() const { return SegmentIndex::bus; }
    virtual void rightButtonItemClicked() {}

    // City, names and locations, not swapped.
    static void setTrafficRequestPropertys(const TrafficRequest& source, TrafficRequest& target);
    // Names and locations; swapped, the start takes the source's end and the end its start.
    static void setTrafficRequestPropertys(const TrafficRequest& source, TrafficRequest& target, bool revertStartEnd);
    // Names and locations from the shared places.
    static void setTrafficRequest(TrafficRequest& target, const StartEnd& startEnd);
    // A result with plans (type 1 and at least one plan).
    static bool isGoodResult(const TrafficResult* result);
    // The failure alert of a mode: the result's state text, or "netError" without a result;
    // nothing for an empty or missing text.
    static void showFailureAlert(const TrafficResult* result);

    std::shared_ptr<TrafficPlanViewController> getTrafficPlanController() const { return trafficPlanController.lock(); }
    void setTrafficPlanController(std::weak_ptr<TrafficPlanViewController> controller) {
        trafficPlanController = std::move(controller);
    }
    bool getIsStartEndSwapped() const { return isStartEndSwapped; }
    void setIsStartEndSwapped(bool swapped) { isStartEndSwapped = swapped; }
    bool hasPendingHandler() const { return static_cast<bool>(swithSuccessfulHandler); }

    std::weak_ptr<StartEnd> startEnd;
    bool isStartEndSwapped = false;
    std::weak_ptr<TrafficPlanViewController> trafficPlanController;
    // The mode's own request and the result it shows.
    std::shared_ptr<TrafficRequest> trafficRequest;
    std::shared_ptr<TrafficResult> trafficResult;

    // Puts the mode's view on the plan screen and answers the pending handler with YES.
    virtual void showView() = 0;

protected:
    // Whether the held result can be shown without asking again.
    virtual bool resultFits() const { return trafficResult && !isStartEndSwapped; }
    // A result with plans for this mode's request (or, `swap`, for the bus list's swap request).
    virtual void takeResult(const std::shared_ptr<TrafficResult>& result, bool swap) = 0;

    // A request of the given type whose answer comes back through requestAnswered().
    std::shared_ptr<TrafficRequest> makeTrafficRequest(int type, bool swap = false);
    // The modal waiting view, then the send.
    static void sendWithWaitingView(TrafficRequest& request);
    // Hides the waiting view; a result with plans goes to takeResult(), anything else shows the
    // failure alert and, unless a swap failed, answers the pending handler with NO.
    void requestAnswered(const std::shared_ptr<RequestResult>& result, bool swap);
    // Calls the pending handler, if any, and drops it first (the handler may switch modes).
    void answerPendingHandler(bool success);

    SwitchHandler swithSuccessfulHandler;
};
