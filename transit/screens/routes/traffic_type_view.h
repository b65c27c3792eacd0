// The "查路线" sheet: four buttons (bus, car, walking, a free start) that open the route search
// with the shown place as the route's end.
#pragma once

#include <memory>
#include <string>

#include "protocol/records/place_object.h"
#include "ui/masks/mask_view.h"

namespace kit {
class Button;
class Control;
}  // namespace kit

class TrafficTypeView : public MaskView {
public:
    static constexpr unsigned kBackgroundColor = 0xF0F0F0;
    static constexpr float kButtonHeight = 80;

    // The application's one sheet, sliding up and down.
    static std::shared_ptr<TrafficTypeView> initDefaultTrafficTypeView();
    std::string className() const override { return "TrafficTypeView"; }

    std::shared_ptr<kit::View> getTypeView();
    void addTrafficButtonsWithY(float y, kit::View& parentView);
    std::shared_ptr<kit::Button> createTrafficButtonWithTag(int tag, const std::string& imageName,
                                                            const std::string& backImageName,
                                                            const std::string& backImageNameSelected);
    // Keeps the place as the route's end and shows the sheet.
    void showWithPlaceObject(const std::shared_ptr<PlaceObject>& place);
    void trafficButtonClicked(kit::Control& button);
    void goToTrafficViewWithSegmentIndex(int tag);
    // A tap on the dimmed area: recorded, and the sheet hides.
    void hideAndSendMsgToDelegate() override;

    // The end of the route of the last showWithPlaceObject.
    std::shared_ptr<PlaceObject> destination;
};
