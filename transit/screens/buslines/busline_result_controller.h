// The bus lines or stops a bus-line search found, paged as the user scrolls: a line opens its
// detail, a stop the lines through it; when choosing a stop for a bus alarm, a stop becomes an
// alarm at once and a line first offers its stops.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "transit/requests/bus_line_request.h"
#include "transit/screens/buslines/busline_result_view.h"
#include "transit/screens/buslines/busline_result_view_data_source.h"
#include "ui/base/base_view_controller.h"
#include "ui/waiting/loading_animation_view.h"
#include "ui/masks/mask_view_with_table.h"

class AlarmStationMaskViewWithTable;

class BuslineResultController : public BaseViewController,
                                public MaskViewWithTableDelegate,
                                public LoadingAnimationViewDelegate,
                                public BuslineResultViewDelegate {
public:
    enum ListType : unsigned { kCommonList = 0, kBusAlarmList = 1 };

    // Over an answered request, whose further pages this list receives.
    explicit BuslineResultController(std::shared_ptr<BusLineRequest> request);
    static std::shared_ptr<BuslineResultController> initWithBusLineRequest(std::shared_ptr<BusLineRequest> request);
    ~BuslineResultController() override;
    std::string className() const override { return "BuslineResultController"; }

    void setType(unsigned value) { type = value; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;

    // What the place-search form replaces: the result shown, its key, the next page.
    virtual std::shared_ptr<BusLineResult> getBuslineResult();
    virtual std::optional<std::string> getSearchKey();
    virtual void sendRetriveMoreBusLineRequest();
    // A tap on a row past the results; nothing here.
    virtual void otherActionWithIndex(int index);

    void fillViewWithBuslineResult(const std::shared_ptr<RequestResult>& result);
    virtual std::optional<std::string> getTitleTextWithResultType(int resultType);
    void setTitleViewTextWithText(const std::optional<std::string>& text);

    void hasScrolledToBottom(UITableViewPull& table) override;
    void didSelectObjectAtIndex(int index) override;
    void didSelectObjectForCommonTypeAtIndex(int index);
    void didSelectObjectForBusAlarmTypeAtIndex(int index);
    void busLineRequestFinish(const std::shared_ptr<RequestResult>& result);
    void modalBlackBackGroundViewClosed() override;
    void maskTableCellClicked(int row) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;

    void p_showAlarmStationListWithBusLine(const std::shared_ptr<BusLine>& line);
    void p_addAlarmStationWithBusStop(const std::shared_ptr<BusStop>& stop);
    void p_backToBusAlarmViewController();

    std::shared_ptr<BusLineRequest> busLineRequest;
    std::shared_ptr<BuslineResultViewDataSourceProtocol> dataSource;
    std::shared_ptr<BusLineRequest> busStopRequest;
    std::shared_ptr<BuslineResultView> buslineResultView;
    std::shared_ptr<BusLine> currBusLine;
    unsigned type = kCommonList;

    const std::shared_ptr<AlarmStationMaskViewWithTable>& stationPicker() const { return stationPicker_; }

protected:
    // For the place-search form, which has no bus-line request of its own.
    BuslineResultController() = default;
    // Takes the request's answers; safe to call again.
    virtual void wire();
    std::shared_ptr<BuslineResultController> self();
    void showAlert(const std::string& message);
    // The search kind and city of the request the list was made from.
    virtual int requestBty() const;
    virtual int requestCity() const;
    // The user-action code, "TN…" for a list of lines, else "TO…".
    std::string code(const std::string& suffix) const;

    bool wired_ = false;

private:
    void addBuslineResultView();
    void retargetBusStopRequest();
    // False (after the location-help prompt) when the location has failed.
    bool locationUsableForAlarm();
    void addAlarmForPlace(const std::shared_ptr<Place>& place);

    std::shared_ptr<AlarmStationMaskViewWithTable> stationPicker_;
};
