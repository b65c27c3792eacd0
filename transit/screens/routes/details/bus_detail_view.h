// The bus detail content: one banner page per plan, and a bar with the alarm, bookmark, share
// and error report.
#pragma once

#include "transit/screens/alarms/alarm_station_mask_view_with_table.h"
#include "transit/screens/routes/details/traffic_detail_view.h"

namespace kit {
class Timer;
}

// What the bus detail screen answers besides the common detail delegate.
class BusDetailViewDelegate {
public:
    virtual ~BusDetailViewDelegate() = default;
    virtual void alarmStationSelectedWithIndex(int index) = 0;
};

class BusDetailView : public TrafficDetailView, public MaskViewWithTableDelegate {
public:
    static constexpr const char* kNoStations = "无换乘车站可选";
    static constexpr double kNoStationsSeconds = 0.3;

    using TrafficDetailView::TrafficDetailView;
    std::string className() const override { return "BusDetailView"; }

    std::vector<std::shared_ptr<kit::View>> getSubViewArrayForTopViewWithRect(const kit::Rect& rect) override;
    void buttonsViewButtonLabelImageView(ButtonsView& row, kit::Button& button, LabelImgView& view) override;
    void reloadBookmarkView() override;
    void willPresentAlertView(kit::AlertView& alert) override;
    void showDebugView();
    void maskTableCellClicked(int row) override;
    void p_showAlarmStationList();
    void p_dismissAlertView();

    const std::shared_ptr<AlarmStationMaskViewWithTable>& stationList() const { return stationList_; }

private:
    std::shared_ptr<AlarmStationMaskViewWithTable> stationList_;
    std::shared_ptr<kit::AlertView> noStationAlert_;
    std::shared_ptr<kit::Timer> dismissTimer_;
};
