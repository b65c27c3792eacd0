// The address input of a route's start or end: every choice goes back to the route search
// screen as a name, an address and a point.
#pragma once

#include <memory>
#include <string>

#include "transit/screens/routes/input/addr_input_controller.h"
#include "transit/screens/routes/input/set_start_end_text_location_protocol.h"

// Address input for one end of a route. Only a typed word is added to history here; a chosen
// place, row, map point or the current position is handed back without being recorded.
class TrafficInputController : public AddrInputController {
public:
    // setStartEndFlag: 0 for the start, any other value for the end.
    TrafficInputController(std::weak_ptr<SetStartEndTextLocationProtocol> delegate, int cityId, std::string searchText,
                           int setStartEndFlag);
    static std::shared_ptr<TrafficInputController> initWithDelegate(
        std::weak_ptr<SetStartEndTextLocationProtocol> delegate, int cityId, std::string searchText,
        int setStartEndFlag) {
        return std::make_shared<TrafficInputController>(std::move(delegate), cityId, std::move(searchText),
                                                        setStartEndFlag);
    }
    std::string className() const override { return "TrafficInputController"; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    std::optional<std::string> getPlaceholder() override;
    std::string getRightButtonTitle() override;

    std::optional<bool> shouldBeginEditing(kit::TextField& field) override;
    std::optional<bool> shouldReturn(kit::TextField& field) override;
    void currentPositionButtonClicked() override;
    void selectCellWithText(const std::string& text, const std::optional<std::string>& address,
                            kit::Point location) override;
    void didSelectPoi(const std::shared_ptr<Poi>& poi) override;
    void didSelectPinViewText(const std::string& name, MapPoint location) override;

    // Held weakly, so when the route search screen is gone, handBack does nothing.
    std::weak_ptr<SetStartEndTextLocationProtocol> delegate;
    // pinTitleType is derived from this flag once, in the constructor. handBack and the
    // placeholder read it each time, so changing it later moves where choices go but not the pin
    // title.
    int setStartEndFlag = 0;

private:
    // Every choice leaves this screen through here, routed to the end or the start by
    // setStartEndFlag.
    void handBack(const std::string& text, const std::optional<std::string>& address, kit::Point location);
};
