// The base of the group-purchase detail screens: fetches what the deal and its shop still lack,
// downloads the pictures one after the other, builds the page when all data are in, handles the
// page's taps, buying (with a login first where the partner needs it) and the failure alerts.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "channels/records/channel_records.h"
#include "channels/screens/detail/group_purchase_view.h"
#include "channels/screens/detail/group_purchase_view_data_source_imp.h"
#include "ui/base/base_view_controller.h"

class FindImageRequest;
class GroupPurchaseWebViewController;
class PlaceObject;
class RequestResult;
class RetrieveFindRequest;

class GroupPurchaseViewBaseController : public BaseViewController, public GroupPurchaseViewDelegate {
public:
    explicit GroupPurchaseViewBaseController(std::shared_ptr<GroupPurchase> findResult);
    ~GroupPurchaseViewBaseController() override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void leftButtonItemClicked(kit::Control* sender) override;
    void rightButtonItemClicked(kit::Control* sender) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

    // The answer of the deal or the shop request (null on a transport failure).
    void dataDetailRequestFinishedAction(const std::shared_ptr<RequestResult>& result, bool shop);
    // Sends again what is still missing (after a login).
    void sendNewRequest();
    void popViewAndSendNewRequest();
    void sendGrouPurchaseShopRequet();
    void cancelGrouPurchaseShopRequet();

    // The page's taps.
    void addressTableItemClicked(int idx) override;
    void telTableItemClicked(int idx) override;
    void allShopTableItemClicked() override;
    void rushPurchaseBtnClicked() override;
    void serviceTelTableItemClicked() override;
    void tuWenXiangQingClicked() override;

    // Buying: the login screen first when nobody is logged in and the deal has no fast purchase.
    void pushLoginRegisterView();
    void nickViewAction();
    void loginViewAction(bool hasArgument);
    // The purchase page, always on the main navigation stack.
    void pushWebViewControllerWithAnimated(bool animated);

    // The shop as a place: its branch name, position and address; none without deal or shop.
    std::shared_ptr<PlaceObject> getCurrentPlaceObject() const;

    const std::shared_ptr<GroupPurchase>& result() const { return result_; }
    const std::shared_ptr<GroupPurchaseView>& detailView() const { return view_; }
    const std::shared_ptr<GroupPurchaseViewDataSourceImp>& dataSource() const { return dataSource_; }
    const std::shared_ptr<GroupPurchaseWebViewController>& webController() const { return webController_; }
    const std::shared_ptr<RetrieveFindRequest>& groupPurchaseRequest() const { return groupPurchaseRequest_; }
    const std::shared_ptr<RetrieveFindRequest>& groupPurchaseShopRequest() const { return shopRequest_; }
    int requestCount() const { return requestCount_; }
    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> message) { message_ = std::move(message); }

protected:
    // What creation decides: the page at once for a complete deal and shop, else the requests
    // for what is missing. Called by the subclasses' factories once the screen is shared.
    void prepare();
    // Builds the page with the deal.
    void createDetailView();
    // The deal request: data type 2, the deal's id, the picture sizes, the city.
    void setGroupPurchaseRequestPar();
    virtual void setGroupPurchaseShopRequestPar() {}
    virtual void setGroupPurchaseRequestNF() {}
    // The shop request as the subclasses make it.
    void makeShopRequest(const std::string& nf);
    template <class T>
    std::shared_ptr<T> selfAs() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    std::shared_ptr<GroupPurchase> result_;
    std::shared_ptr<GroupPurchaseShop> shop_;
    int cityId_ = 0;
    std::shared_ptr<RetrieveFindRequest> groupPurchaseRequest_, shopRequest_;
    int requestCount_ = 0;
    std::shared_ptr<GroupPurchaseViewDataSourceImp> dataSource_;
    std::shared_ptr<GroupPurchaseView> view_;

private:
    void addLoadingView();
    void queuePictures();
    void sendImageRequest();
    void refreshImageView();
    void raiseMessageAlert(int code);

    std::optional<std::string> message_;
    int messageCode_ = 0;
    bool findRequstIsLoading_ = false;
    std::shared_ptr<FindImageRequest> imageRequest_;
    std::deque<std::string> pictureUrls_;
    std::shared_ptr<GroupPurchaseWebViewController> webController_;
};
