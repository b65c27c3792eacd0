// The route detail content: the plan banner on top, the step rows and the bottom bar.
#pragma once

#include <memory>
#include <vector>

#include "kit/ui/containers/action_sheet.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/containers/table_view.h"
#include "transit/records/traffic_plan.h"
#include "ui/buttons/banner_view.h"
#include "ui/buttons/buttons_view.h"
#include "ui/lists/scroll_hiding_bar.h"

class TrafficDetailViewDelegate : public BannerViewDelegate {
public:
    virtual void bookmarkAction() = 0;
    virtual void cancelBookmarkAction() = 0;
    virtual void showDebugView() = 0;
    virtual void sendMessageAction() = 0;
    virtual void didSelectTrafficDetailViewTable(kit::TableView& table, kit::IndexPath path) = 0;
};

class TrafficDetailViewDataSource : public kit::TableViewDataSource {
public:
    virtual std::optional<float> heightForRow(kit::TableView& table, kit::IndexPath path) = 0;
    virtual std::shared_ptr<TrafficPlan> getTrafficPlan() = 0;
    virtual const std::vector<std::shared_ptr<TrafficPlan>>& getAllTrafficPlan() = 0;
    virtual std::shared_ptr<ButtonProperty> bookmarkButtonImageAndTitle() = 0;
    virtual std::vector<std::shared_ptr<ButtonProperty>> getButtonPropretyArray() = 0;
    virtual bool hasBookmarked() = 0;
};

class TrafficDetailView : public kit::View,
                          public kit::TableViewDelegate,
                          public ButtonsViewDelegate,
                          public kit::ActionSheetDelegate,
                          public kit::AlertViewDelegate {
public:
    static constexpr float kTopHeight = 70;
    static constexpr float kBottomBarHeight = 45;

    template <class T = TrafficDetailView>
    static std::shared_ptr<T> initWithFrame(const kit::Rect& frame, int showIndex,
                                            std::weak_ptr<TrafficDetailViewDelegate> delegate,
                                            std::weak_ptr<TrafficDetailViewDataSource> dataSource) {
        auto view = std::make_shared<T>(frame);
        view->build(showIndex, std::move(delegate), std::move(dataSource));
        return view;
    }
    explicit TrafficDetailView(const kit::Rect& frame) : kit::View(frame) {}
    std::string className() const override { return "TrafficDetailView"; }

    // The banner pages: one tip for the plan on show.
    virtual std::vector<std::shared_ptr<kit::View>> getSubViewArrayForTopViewWithRect(const kit::Rect& rect);
    void reloadSubViews();
    virtual void reloadBookmarkView();
    void bookmarkAction();
    void presentOperateShareSheet();

    void buttonsViewButtonLabelImageView(ButtonsView& row, kit::Button& button, LabelImgView& view) override;
    std::optional<float> heightForRow(kit::TableView& table, kit::IndexPath path) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    // A footer as high as the bar, so that the last row can come out from under it.
    std::optional<float> heightForFooter(kit::TableView&, int) override { return kBottomBarHeight; }
    std::shared_ptr<kit::View> viewForFooter(kit::TableView&, int) override;
    // The bar slides away while the user reads down the middle of a long table.
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void moveBookmarkSMSViewToHide(bool hide);
    static constexpr double kSlideSeconds = 0.3;
    void actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int index) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;
    // The "bookmarkOk" note is one line high.
    void willPresentAlertView(kit::AlertView& alert) override;

    std::weak_ptr<TrafficDetailViewDelegate> delegate;
    std::weak_ptr<TrafficDetailViewDataSource> dataSource;
    const std::shared_ptr<BannerView>& topView() const { return topView_; }
    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ButtonsView>& buttonsView() const { return buttonsView_; }

protected:
    void build(int showIndex, std::weak_ptr<TrafficDetailViewDelegate> delegate,
               std::weak_ptr<TrafficDetailViewDataSource> dataSource);
    // The code prefix of the plan on show: "TH" bus, "TK" car, "TM" walking.
    std::string codePrefix();

    std::shared_ptr<BannerView> topView_;
    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<ButtonsView> buttonsView_;
    std::shared_ptr<kit::ActionSheet> operateShareSheet_;
    std::shared_ptr<kit::AlertView> cancelBookmarkAlert_;
    // Only a step list taller than its frame moves the bar.
    ScrollHidingBar barHiding_{true};
};
