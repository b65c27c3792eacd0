// The More screen: the hub of the user's own entries (login or user centre, orders, bookmarks,
// frequent places, bus alarm, cities, offline maps, recent places, reviews, new merchant,
// survey, rating, feedback, recommended applications), with the banner of the upgrade offer
// and the server's notices above its four tables. One for the life of the process.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/base/geometry.h"
#include "personal/screens/app_recommend_list.h"
#include "personal/screens/notice_pictures.h"
#include "personal/screens/notice_view.h"
#include "protocol/notice_result.h"
#include "ui/base/base_view_controller.h"
#include "ui/labels/label_img_view.h"

namespace kit {
class ScrollView;
}  // namespace kit
class BannerView;

class MoreView : public BaseViewController,
                 public AppRecommendListDelegate,
                 public LabelImgViewDelegate,
                 public NoticeViewDelegate {
public:
    static constexpr float kNoticeHeight = 70;
    static constexpr float kStripHeight = 130;
    static constexpr const char* kOrderRow = "订单（团购 酒店）";
    static constexpr const char* kBookmarkRow = "收藏（地点 交通）";
    static constexpr const char* kPopularPlaceRow = "设置常用地点";
    static constexpr const char* kStripRow = "你可能喜欢的应用";
    static constexpr const char* kMoreAppsRow = "更多应用";
    static constexpr const char* kWebLoadingText = "正在跳转...";

    MoreView();
    std::string className() const override { return "MoreView"; }
    // Upright only.
    bool shouldAutorotateToInterfaceOrientation(kit::InterfaceOrientation orientation) const override {
        return orientation == kit::InterfaceOrientation::Portrait;
    }

    // ---- menu ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Row 0 of the first table follows the login state ("logIn" or "userCenterTitle").
    void resetUserCenterItem();
    // Row 0 shows the user centre (not the login).
    bool showsUserCenterItem() const;
    bool isControllerPushed() const { return isControllerPushed_; }
    void setIsControllerPushed(bool pushed) { isControllerPushed_ = pushed; }
    // The settings button: "MAI", then the settings screen unless a screen is on its way.
    void rightButtonItemClicked(kit::Control* sender) override;
    void sysSettingView();
    void applicationWillEnterForeground();

    int numberOfRows(kit::TableView& table, int section) override;
    std::optional<float> heightForRow(kit::TableView& table, kit::IndexPath path) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;

    // The survey mark: shown while the setting "showSatifactionIcon" is "YES"; hiding it
    // writes "NO" for good.
    static bool showSatisfactionIcon();
    void hideSatisfactionIcon();
    // The review row's "hot" mark: only in 2013 before November.
    static bool needShowRuzaRaduImage();

    // Pushes the offline map screen of the context, animated.
    void downloadMapView();
    // Pushes a new change-city screen without the bottom bar, animated.
    void switchCityView();

    // Strip delegate.
    void didSelectItem(AppRecommendItem* item) override;
    // "MAQ", then the bootstrap login again from its first host.
    void reloadApps() override;

    // ---- banner ----
    bool hasNewVersion() const { return hasNewVersion_; }
    void setHasNewVersion(bool hasNewVersion) { hasNewVersion_ = hasNewVersion; }
    const std::vector<std::shared_ptr<Notice>>& noticeArray() const { return noticeArray_; }
    void setNoticeArray(std::vector<std::shared_ptr<Notice>> notices) { noticeArray_ = std::move(notices); }
    // Rebuilds the banner from the upgrade offer and the notices whose pictures are here, and
    // lays the tables out below it. A notice still waiting for its picture is watched.
    void reloadScrollView();
    const std::shared_ptr<BannerView>& bannerView() const { return bannerView_; }
    void setBannerView(std::shared_ptr<BannerView> banner) { bannerView_ = std::move(banner); }
    std::shared_ptr<LabelImgView> getUpgradeView();
    std::shared_ptr<NoticeView> getNoticeView(const std::shared_ptr<Notice>& notice);
    void addBannerViewWithSubViewArray(const std::vector<std::shared_ptr<kit::View>>& pages);
    void setTableViewsFrameYvalue(float y);
    // A watched notice's picture arrived: its registration ends and the banner is rebuilt.
    void observeDataReceived(Notice& notice);

    void labelImgViewButtonClicked(kit::Button& button, LabelImgView& view) override;
    void upgradeButtonClicked(kit::Button* button);
    void promptUpdateSoftware();
    void willPresentAlertView(kit::AlertView& alert) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;
    void noticeViewButtonClicked(kit::Button& button, const std::shared_ptr<Notice>& notice) override;

    // ---- parts, for callers and tests ----
    kit::TableView* table(int index) const;
    const std::vector<std::string>& rows(int table) const;
    const std::shared_ptr<kit::ScrollView>& bgScrollView() const { return bgScrollView_; }
    const std::shared_ptr<kit::View>& tableBgView() const { return tableBgView_; }
    const std::shared_ptr<AppRecommendList>& appRecommendList();
    const std::shared_ptr<kit::AlertView>& upgradeAlert() const { return upgradeAlert_; }
    // Registrations of this screen on the notices (observers still waiting for pictures).
    size_t watchedNotices() const;

private:
    void build();
    void addTableView(const std::shared_ptr<kit::TableView>& table);
    void push(const std::shared_ptr<kit::ViewController>& screen);
    void selectRow(int table, int row);
    void addRecommendViewForCell(kit::TableViewCell& cell);
    void addMoreRecommendViewForCell(kit::TableViewCell& cell, const std::string& text);
    void addLabelForCell(kit::TableViewCell& cell, const std::string& text);
    void addSatisfactionIconViewWithText(kit::TableViewCell& cell, const std::string& text);
    std::shared_ptr<kit::Label> accessoryLabel(const std::string& text) const;

    bool built_ = false;
    bool hasNewVersion_ = false;
    std::shared_ptr<kit::ScrollView> bgScrollView_;
    std::shared_ptr<kit::TableView> tables_[4];
    std::vector<std::string> dataSources_[4];
    std::shared_ptr<kit::View> tableBgView_;
    kit::Rect noticeViewRect_;
    bool isFromAppRecommend_ = false;
    std::shared_ptr<AppRecommendList> appRecommendList_;
    bool isControllerPushed_ = false;
    std::vector<std::shared_ptr<Notice>> noticeArray_;
    std::shared_ptr<BannerView> bannerView_;
    std::shared_ptr<kit::AlertView> upgradeAlert_;
    NoticePictures noticePictures_;
};
