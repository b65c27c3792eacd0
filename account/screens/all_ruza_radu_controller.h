// Every review of a place in two tabs, all and popular, paged as the user scrolls, with likes
// and the way to write or change the user's own review; and the check before a review is
// written.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/requests/ruza_radu_request.h"
#include "account/screens/all_ruza_radu_view.h"
#include "account/screens/publish_ruza_radu_view.h"
#include "ui/base/base_view_controller.h"
#include "ui/waiting/loading_animation_view.h"

class CustomSegmentedControl;
class CustomTitleSegmentedControl;
class JsonDataOperateRequest;
class JsonDataOperateResult;
class POINoResultView;
class Poi;
class RuzaRaduTextView;

class AllRuzaRaduController : public BaseViewController,
                              public AllRuzaRaduViewDelegate,
                              public AllRuzaRaduDataSourceDelegate,
                              public PublishRuzaRaduViewDelegate,
                              public LoadingAnimationViewDelegate {
public:
    AllRuzaRaduController(std::shared_ptr<Poi> poi, std::shared_ptr<RuzaRaduRequest> request,
                          std::weak_ptr<PublishRuzaRaduViewDelegate> delegate);
    ~AllRuzaRaduController() override;
    std::string className() const override { return "AllRuzaRaduController"; }

    // Whether the user may write (nothing back) or edit (the own review back) a review of the
    // place; an invalid place or a review of the other kind gives an alert and success false.
    static std::shared_ptr<RuzaRadu> pushPublishRuzaRaduViewWithPoi(const Poi& poi, bool& success);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;

    void pushPublishRuzaRaduView();
    void makeStampAction(const std::shared_ptr<RuzaRadu>& ruzaRadu) override;
    void logOutAcion() override;
    // Sorts the place's reviews again and works both tabs' layout out anew.
    void resetTable();
    void zanButtonClicked(const std::string& ruzaRaduId) override;
    void sendJsonDataOperateRequest();
    void jsonDataOperateRequestFinished(const std::shared_ptr<JsonDataOperateResult>& result);
    void hasScrolledToBottom(UITableViewPull& table) override;
    void didSelectIndexPath(kit::IndexPath path, kit::TableView& table, AllRuzaRaduView& view) override;
    void segmentAction(CustomSegmentedControl& control);
    void refreshButtonClicked();
    void modalBlackBackGroundViewClosed() override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;

    void finishedRequestAction(const std::shared_ptr<RuzaRaduResult>& result);
    void hotRuzaRaduRequestFinishedAction(const std::shared_ptr<RuzaRaduResult>& result);

    std::shared_ptr<Poi> poi;
    std::shared_ptr<RuzaRaduRequest> request;  // the detail's, taken over
    std::weak_ptr<PublishRuzaRaduViewDelegate> delegate;
    std::shared_ptr<RuzaRaduRequest> hotRuzaRaduRequest;
    std::shared_ptr<JsonDataOperateRequest> jsonDataOperateRequest;
    std::shared_ptr<POINoResultView> netErrorView;
    std::shared_ptr<CustomTitleSegmentedControl> segmentedControl;
    std::shared_ptr<RuzaRaduTextView> writeBar;
    std::shared_ptr<AllRuzaRaduView> allRuzaRaduView, hotRuzaRaduView;
    std::vector<std::string> allRuzaRaduUidArray, hotRuzaRaduUidArray;
    std::map<std::string, std::shared_ptr<RuzaRadu>> ruzaRaduDic;
    size_t lastAllRuzaRaduNum = 0, lastHotRuzaRaduNum = 0;
    kit::Rect ruzaRaduViewRect;

private:
    void takeOverRequests();
    void giveBackRequest();
    void createHotRuzaRaduRequest();
    void addHotRuzaRaduView(bool hidden);
    std::shared_ptr<AllRuzaRaduView> makeList(std::vector<std::string>& uids, const std::string& noRecordMessage);
    void addRuzaRaduArray(const std::vector<std::shared_ptr<RuzaRadu>>& list, std::vector<std::string>& uids,
                          std::vector<std::shared_ptr<RuzaRadu>>* otherList);
    void handleRuzaRaduResult(const std::shared_ptr<RuzaRaduResult>& result, AllRuzaRaduView* view,
                              RuzaRaduRequest& request, size_t lastNum);
    void sendFirstHotRuzaRaduRequest();
    int pageSize() const;
    bool reviewedByUser() const;

    std::weak_ptr<void> previousDelegate_;
    BaseRequest::FinishedRequestAction previousAction_;
    bool tookOver_ = false;
    std::vector<std::string> sentLikes_;
};
