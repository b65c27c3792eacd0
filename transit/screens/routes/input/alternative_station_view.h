// The chooser of the intended stations when a route's start or end name was unclear: the start
// candidates, then the end candidates, then the same route request sent again.
#pragma once

#include <memory>

#include "transit/screens/routes/input/set_start_end_text_location_protocol.h"
#include "transit/requests/traffic_request.h"
#include "ui/base/base_view_controller.h"

class AlternativeStationViewDelegate : public SetStartEndTextLocationProtocol {
public:
    virtual void setStartTextAndLocationWithAlternativeStation(const std::shared_ptr<AlternativeStation>& station) = 0;
    virtual void setEndTextAndLocationWithAlternativeStation(const std::shared_ptr<AlternativeStation>& station) = 0;
    virtual void finishFillStartAndEndPoint() = 0;
};

class AlternativeStationView : public BaseViewController {
public:
    static constexpr float kRowHeight = 55;
    static constexpr const char* kCellIdentifier = "AlternativeStationViewCellReuseIdentifier";

    AlternativeStationView(std::shared_ptr<TrafficRequest> trafficRequest,
                           std::weak_ptr<AlternativeStationViewDelegate> delegate);
    static std::shared_ptr<AlternativeStationView> initWithTrafficRequest(
        std::shared_ptr<TrafficRequest> trafficRequest, std::weak_ptr<AlternativeStationViewDelegate> delegate) {
        return std::make_shared<AlternativeStationView>(std::move(trafficRequest), std::move(delegate));
    }
    std::string className() const override { return "AlternativeStationView"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // Detaches the request from this screen, then leaves.
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;

    // Shows the end candidates, or sends at once when there are none.
    void setEndTableView();
    void sendRequest();
    void fillViewWithTrafficResult(const std::shared_ptr<RequestResult>& result);

    int numberOfRows(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath) override { return kRowHeight; }
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;

    bool showsEndStations() const { return showsEnd_; }
    const std::shared_ptr<kit::View>& coverView() const { return coverView_; }

    std::shared_ptr<TrafficRequest> trafficRequest;
    std::weak_ptr<AlternativeStationViewDelegate> delegate;

private:
    const std::vector<std::shared_ptr<AlternativeStation>>& shownStations() const;

    std::shared_ptr<kit::View> coverView_;
    std::shared_ptr<TrafficResult> trafficResult_;
    bool showsEnd_ = false;
};
