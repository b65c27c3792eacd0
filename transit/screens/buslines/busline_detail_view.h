// The detail screen of one bus line: its stops with one marked, the map of the line, and the
// alarm, bookmark and share buttons of its bottom bar.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/containers/action_sheet.h"
#include "transit/records/bus_line.h"
#include "transit/screens/routes/details/traffic_result_on_map_view.h"
#include "ui/base/base_view_controller.h"
#include "ui/buttons/buttons_view.h"
#include "ui/lists/scroll_hiding_bar.h"
#include "ui/masks/mask_view_with_table.h"

// Only a shared_ptr to this type is held in the header, so declaring the name is enough here.
class AlarmStationMaskViewWithTable;

// Acts as the delegate of its mask table, action sheet, buttons row and map screen, so all their
// callbacks come to this one object.
class BuslineDetailView : public BaseViewController,
                          public MaskViewWithTableDelegate,
                          public kit::ActionSheetDelegate,
                          public ButtonsViewDelegate,
                          public TrafficResultOnMapViewDelegate {
public:
    // Every stop row has this height; heightForRow returns it whatever the index.
    static constexpr float kRowHeight = 45;

    explicit BuslineDetailView(std::shared_ptr<BusLine> busline);
    // Builds the screen around the shared BusLine it is given.
    static std::shared_ptr<BuslineDetailView> initWithBusline(std::shared_ptr<BusLine> busline);
    std::string className() const override { return "BuslineDetailView"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // Marks the stop named like the text, cut before "(公交站)", "(公车站)" or "(地铁站)".
    void setDefaultHightlightIndexWithStopName(const std::optional<std::string>& stopName);
    void moveTableviewToShowSelectIndexPath();
    // Takes an unsigned index, so a negative stop number cannot be passed.
    void changeDefaultSelectIndex(unsigned index);
    // The map screen paged to another stop.
    void selectMapTipIndex(int index) override;
    void pushTrafficResultOnMapViewWithIndex(int index);
    std::string getTitleInfo() const;

    int numberOfRows(kit::TableView&, int) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath) override { return kRowHeight; }
    // Every section uses heightForHeader_, which is 40 unless changed.
    std::optional<float> heightForHeader(kit::TableView&, int) override { return heightForHeader_; }
    std::shared_ptr<kit::View> viewForHeader(kit::TableView& tableView, int section) override;
    // Each footer is a fixed 45 points tall, the same as a row.
    std::optional<float> heightForFooter(kit::TableView&, int) override { return 45; }
    std::shared_ptr<kit::View> viewForFooter(kit::TableView& tableView, int section) override;
    void didSelectRow(kit::TableView& tableView, kit::IndexPath path) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;

    void rightButtonItemClicked(kit::Control* sender) override;
    void buttonsViewButtonLabelImageView(ButtonsView& row, kit::Button& button, LabelImgView& view) override;
    void maskTableCellClicked(int row) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;
    void willPresentAlertView(kit::AlertView& alert) override;
    void actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int index) override;

    void p_showAlarmStationList();
    void p_showSetupSucessMessage();
    void bookmarkAction();
    void presentOperateShareSheet();
    void sendMessageAction();
    // The SMS body: name, length, stops crossed, numbered stops and the closing text.
    std::string messageBody() const;
    void moveBookmarkSMSViewToHide(bool hide);

    std::shared_ptr<BusLine> busline;
    // Starts at 0, so the first stop is marked until a stop name or index changes it.
    unsigned defaultHightlightIndex = 0;

    const std::shared_ptr<ButtonsView>& buttonsView() const { return buttonsView_; }
    const std::shared_ptr<kit::ActionSheet>& operateShareSheet() const { return operateShareSheet_; }
    bool hasPush() const { return hasPush_; }
    float heightForHeader() const { return heightForHeader_; }
    const std::shared_ptr<AlarmStationMaskViewWithTable>& stationPicker() const { return stationPicker_; }

private:
    void buildBarAndTable();
    // Static, so the button's look depends only on the bookmarked flag passed in.
    static std::shared_ptr<ButtonProperty> bookmarkButtonProperty(bool bookmarked);
    bool isBookmarked() const;
    std::shared_ptr<BuslineDetailView> self();

    std::shared_ptr<ButtonsView> buttonsView_;
    std::shared_ptr<kit::ActionSheet> operateShareSheet_;
    // Only a list taller than its frame moves the bar.
    ScrollHidingBar barHiding_{true};
    // False until the screen records a push.
    bool hasPush_ = false;
    float heightForHeader_ = 40;
    std::shared_ptr<AlarmStationMaskViewWithTable> stationPicker_;
    // Held by the screen, so the bookmark-cancel alert stays alive while it is shown.
    std::shared_ptr<kit::AlertView> cancelBookmarkAlert_;
};
