// The base of the group-purchase detail screen: fetches what a list record lacks (the record and
// its shop), downloads the pictures one after the other, builds the page when all data are in
// and handles the page's taps.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "channels/records/channel_records.h"
#include "channels/screens/detail/group_purchase_view.h"
#include "channels/screens/detail/group_purchase_view_data_source_imp.h"
#include "ui/base/base_view_controller.h"

class FindImageRequest;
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

    void dataDetailRequestFinishedAction(const std::shared_ptr<RequestResult>& result, bool shop);

    // The page's taps.
    void addressTableItemClicked(int idx) override;
    void telTableItemClicked(int idx) override;
    void allShopTableItemClicked() override;
    void rushPurchaseBtnClicked() override;
    void serviceTelTableItemClicked() override;
    void tuWenXiangQingClicked() override;

    const std::shared_ptr<GroupPurchase>& result() const { return result_; }
    const std::shared_ptr<GroupPurchaseView>& detailView() const { return view_; }
    const std::shared_ptr<GroupPurchaseViewDataSourceImp>& dataSource() const { return dataSource_; }
    int requestCount() const { return requestCount_; }

protected:
    // Builds the page with the record (record and shop complete).
    void createDetailView();
    // The record request: data type 2, the record's id, the picture sizes, the city.
    void setGroupPurchaseRequestPar();
    virtual void setGroupPurchaseShopRequestPar() {}
    virtual void setGroupPurchaseRequestNF() {}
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
    void queuePictures();
    void sendImageRequest();
    void refreshImageView();
    bool failed_ = false;
    std::shared_ptr<FindImageRequest> imageRequest_;
    std::deque<std::string> pictureUrls_;
};
