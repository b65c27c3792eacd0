// The coupons of a place: picture, offer and users per row, pictures fetched one at a time; a
// tap opens the coupon. The list is kept on the place for later visits.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/records/coupon.h"
#include "kit/ui/base/view.h"
#include "kit/ui/containers/table_view.h"
#include "ui/base/base_view_controller.h"
#include "ui/lists/ui_table_view_pull.h"

class CouponListRequest;
class CouponListResult;
class FindImageRequest;
class POINoResultView;
class Poi;

class CouponListDataSource {
public:
    explicit CouponListDataSource(std::vector<std::shared_ptr<Coupon>> coupons) : couponList(std::move(coupons)) {}

    int getCouponListCount() const { return static_cast<int>(couponList.size()); }
    std::shared_ptr<Coupon> getCouponWithIndex(int index) const;
    std::optional<std::string> getDescriptionWithIndex(int index) const;
    // "%d 人使用".
    std::optional<std::string> getNumOfUsedPeopleWithIndex(int index) const;
    // The cached list picture, else "hotelPicLoadingImage".
    std::shared_ptr<kit::Image> getAbstractImageWithIndex(int index) const;
    const std::vector<std::shared_ptr<Coupon>>& getCouponList() const { return couponList; }

    std::vector<std::shared_ptr<Coupon>> couponList;
    // The next cell built fades its picture in.
    bool willReloadCell = false;
};

class CouponListViewDelegate {
public:
    virtual ~CouponListViewDelegate() = default;
    virtual void cellClickedWithCoupon(const std::shared_ptr<Coupon>& coupon) = 0;
    virtual void actionScrolledToBottom() = 0;
};

class CouponListView : public kit::View,
                       public kit::TableViewDataSource,
                       public kit::TableViewDelegate,
                       public UITableViewScrollDelegate {
public:
    static constexpr float kRowHeight = 79;

    static std::shared_ptr<CouponListView> initWithFrame(const kit::Rect& frame,
                                                         std::weak_ptr<CouponListViewDelegate> delegate,
                                                         std::shared_ptr<CouponListDataSource> dataSource);
    CouponListView(const kit::Rect& frame, std::weak_ptr<CouponListViewDelegate> delegate,
                   std::shared_ptr<CouponListDataSource> dataSource);
    std::string className() const override { return "CouponListView"; }

    void refreshCouponListViewWithDataSource(const std::shared_ptr<CouponListDataSource>& dataSource);
    void reloadCellWithRow(int row);
    std::shared_ptr<kit::View> addCouponCellViewAtRow(int row);
    void setFooterViewFrameY();
    void removeFooterView();
    void setNetErrorStatusWithText(const std::string& text);
    // The footer hears that loading finished, and the table may load again.
    void finishedLoading();
    void tableViewFinishLoad();

    int numberOfRows(kit::TableView&, int) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView&, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath) override { return kRowHeight; }
    std::shared_ptr<kit::View> viewForFooter(kit::TableView&, int) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    void scrollViewDidScroll(kit::ScrollView&) override;
    void scrollViewDidEndDragging(kit::ScrollView&, bool) override;
    void hasScrolledToBottom(UITableViewPull& table) override;

    const std::shared_ptr<UITableViewPull>& tableView() const { return tableView_; }
    std::weak_ptr<CouponListViewDelegate> delegate;
    std::shared_ptr<CouponListDataSource> dataSource;

private:
    std::shared_ptr<UITableViewPull> tableView_;
};

class CouponListController : public BaseViewController, public CouponListViewDelegate {
public:
    static constexpr const char* kNoCouponText = "暂无优惠券，换个商户试试";

    explicit CouponListController(std::shared_ptr<Poi> poi);
    ~CouponListController() override;
    std::string className() const override { return "CouponListController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void retrieveCouponRequestFinished(const std::shared_ptr<CouponListResult>& result);
    static bool isValidateResult(const std::shared_ptr<CouponListResult>& result);
    void showErrorLabel(bool show, bool withNoResult);
    void refreshButtonClicked();
    void actionScrolledToBottom() override;
    void cellClickedWithCoupon(const std::shared_ptr<Coupon>& coupon) override;

    void addImageRequest();
    void initRequestPictureUrlArray();
    void addImageUrlToArrayWithCouponList(const std::vector<std::shared_ptr<Coupon>>& coupons);
    void sendImageRequest();
    void imageRequestFinishedAction(const std::optional<std::vector<uint8_t>>& data);

    std::shared_ptr<Poi> poi;
    std::shared_ptr<CouponListRequest> couponListRequest;
    std::shared_ptr<CouponListDataSource> couponListDataSource;
    std::shared_ptr<CouponListView> couponListView;
    std::shared_ptr<POINoResultView> noResultView;
    std::shared_ptr<FindImageRequest> imageRequest;
    std::vector<std::string> requestPictureUrlArray;
    std::vector<int> cellRowArray;

private:
    void showLoading();
    void hideLoading();
};
