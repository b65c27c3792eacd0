// The compass content: a card that turns with the magnetic heading and a dark panel with the
// platform's raw fix (longitude, latitude, altitude, speed, accuracies).
#pragma once

#include <memory>
#include <optional>

#include "context/location_manager.h"
#include "kit/ui/base/view.h"

namespace kit {
// Declared only, because the header holds image views and labels just through shared pointers.
class ImageView;
class Label;
// Declared here and passed only by reference or inside std::optional, so this header needs no
// location header of its own.
struct LocationFix;
}  // namespace kit

// Shows the heading and the raw fix. It receives location and heading events once initWithFrame
// has registered it.
class MagneticNeedleView : public kit::View, public LocationEventHandleProtocol {
public:
    explicit MagneticNeedleView(const kit::Rect& frame);
    // Builds the view and starts listening to the location service.
    static std::shared_ptr<MagneticNeedleView> initWithFrame(const kit::Rect& frame);
    ~MagneticNeedleView() override;
    std::string className() const override { return "MagneticNeedleView"; }

    void setGPSInfoWithLocation(const std::optional<kit::LocationFix>& fix);
    void handleLocationUpdateEvent(MapPoint location) override;
    // A failed location update leaves the labels as they were.
    void handleLocationFailEvent() override {}
    // Forwards the plain heading into the optional overload, which is the one that stores and
    // applies it.
    void updateDirection(double direction) override { updateDirectionWithDirectionNumber(direction); }
    // An empty value is ignored; any other value is stored in direction and applied to the card.
    void updateDirectionWithDirectionNumber(std::optional<double> direction);
    // Takes radians, as the stored direction and the transform both use them.
    void rotateToDirection(double radians);

    // The last heading applied, in radians, first read from the device at construction.
    double direction = 0;
    const std::shared_ptr<kit::ImageView>& compassImageView() const { return compassImageView_; }
    const std::shared_ptr<kit::Label>& speedLabel() const { return speedLabel_; }
    const std::shared_ptr<kit::Label>& longitudeLabel() const { return longitudeLabel_; }
    const std::shared_ptr<kit::Label>& altitudeLabel() const { return altitudeLabel_; }
    const std::shared_ptr<kit::Label>& horizontalAccuracyLabel() const { return horizontalAccuracyLabel_; }
    const std::shared_ptr<kit::Label>& verticalAccuracyLabel() const { return verticalAccuracyLabel_; }

private:
    std::shared_ptr<kit::Label> addLabelWithFrame(kit::Rect frame);
    // The location manager's last fix, or empty when there is no location manager.
    std::optional<kit::LocationFix> currentFix() const;

    std::shared_ptr<kit::ImageView> compassImageView_;
    std::shared_ptr<kit::View> gpsInfoView_;
    std::shared_ptr<kit::Label> longitudeLabel_, latitudeLabel_, altitudeLabel_, speedLabel_,
        horizontalAccuracyLabel_, verticalAccuracyLabel_;
};
