/*
 * Lays out the compass screen's content. A dark GPS panel sits at the bottom with six labels in
 * two columns, and the compass card is centred in the space above it. On construction the labels
 * are filled from the location manager's last fix and the card is turned to the device's current
 * heading. After initWithFrame registers the view, location updates refill every label from the
 * latest fix, and heading updates turn the card. The destructor unregisters the view.
 */
#include "mapscreen/screens/magnetic_needle_view.h"

#include <cstdio>

#include "kit/device/location_provider.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "context/context.h"
#include "ui/base/view_helper.h"

MagneticNeedleView::MagneticNeedleView(const kit::Rect& frame) : kit::View(frame) {
    const float w = frame.size.width, h = frame.size.height;
    backgroundColor = ViewHelper::getUIColorOfRGBColor(0xF0F0F0);
    // The panel is 161 high and ends 44 points above the bottom of the view: on a 568-high view it
    // spans y 363 to 524.
    gpsInfoView_ = std::make_shared<kit::View>(kit::Rect{0, h - 161 - 44, w, 161});
    gpsInfoView_->backgroundColor = ViewHelper::getUIColorOfRGBColor(0x323232);
    addSubview(gpsInfoView_);
    // Two 140-wide columns with a 20-point gap, centred on the view: for w = 320, x0 = 10 and x1 =
    // 170.
    const float x0 = w / 2 - 140 - 10, x1 = x0 + 160;
    longitudeLabel_ = addLabelWithFrame({x0, 40, 140, 20});
    latitudeLabel_ = addLabelWithFrame({x1, 40, 140, 20});
    altitudeLabel_ = addLabelWithFrame({x0, 70, 140, 20});
    speedLabel_ = addLabelWithFrame({x1, 70, 140, 20});
    verticalAccuracyLabel_ = addLabelWithFrame({x0, 100, 140, 20});
    horizontalAccuracyLabel_ = addLabelWithFrame({x1, 100, 140, 20});
    auto card = Context::current().image("compassImage");
    // A missing picture gives a zero size, so the image view is a point at the centre.
    const kit::Size s = card ? card->size() : kit::Size{};
    compassImageView_ = std::make_shared<kit::ImageView>(kit::Rect{(w - s.width) / 2, (h - 161 - 44 - s.height) / 2, s.width, s.height});
    compassImageView_->image = card;
    compassImageView_->userInteractionEnabled = true;
    addSubview(compassImageView_);
    // This must follow the label creation, because setGPSInfoWithLocation writes into every label.
    setGPSInfoWithLocation(currentFix());
    direction = Context::current().deviceDirection();
    rotateToDirection(direction);
}

std::shared_ptr<MagneticNeedleView> MagneticNeedleView::initWithFrame(const kit::Rect& frame) {
    auto view = std::make_shared<MagneticNeedleView>(frame);
    // Registration needs the shared pointer, which the constructor cannot hand out, so it happens
    // here after construction.
    LocationManager::addLocationUpdateAndFailObserverAndUpdateDirection(view);
    return view;
}

MagneticNeedleView::~MagneticNeedleView() {
    // In the destructor no shared pointer to the view is left, so the view unregisters by its
    // address.
    LocationManager::removeLocationUpdateAndFailObserverAndUpdateDirection(this);
}

std::shared_ptr<kit::Label> MagneticNeedleView::addLabelWithFrame(kit::Rect frame) {
    auto label = std::make_shared<kit::Label>(frame);
    label->font = kit::Font::boldSystem(15);
    label->textColor = ViewHelper::getUIColorOfRGBColor(0x969696);
    gpsInfoView_->addSubview(label);
    return label;
}

std::optional<kit::LocationFix> MagneticNeedleView::currentFix() const {
    Context& c = Context::current();
    // With no location manager there is no fix, and every label shows zero.
    return c.locationManager() ? c.locationManager()->lastFix() : std::nullopt;
}

void MagneticNeedleView::setGPSInfoWithLocation(const std::optional<kit::LocationFix>& fix) {
    const kit::LocationFix f = fix.value_or(kit::LocationFix{});
    char text[128];
    // The format takes a unit only when one is given; a null unit uses the two-argument form. Text
    // past 127 characters is cut by snprintf.
    const auto put = [&text](kit::Label& label, const char* key, const char* format, double value, const char* unit) {
        if (unit) {
            std::snprintf(text, sizeof text, format, Context::current().text(key).c_str(), value, unit);
        } else {
            std::snprintf(text, sizeof text, format, Context::current().text(key).c_str(), value);
        }
        label.text = text;
        label.setNeedsDisplay();
    };
    put(*longitudeLabel_, "longitude", "%s%f", fix ? f.longitude : 0, nullptr);
    put(*latitudeLabel_, "latitude", "%s%f", fix ? f.latitude : 0, nullptr);
    put(*altitudeLabel_, "altitude", "%s%.1f%s", fix ? f.altitude : 0, "m");
    // The ×3.6 turns metres per second into km/h, so 10 shows as 36.0km/h. A missing fix, or a
    // speed of zero or below, shows 0.0.
    put(*speedLabel_, "speed", "%s%.1f%s", fix && f.speed > 0 ? f.speed * 3.6 : 0, "km/h");
    put(*horizontalAccuracyLabel_, "horizontalAccuracy", "%s%.1f%s", fix ? f.horizontalAccuracy : 0, "m");
    put(*verticalAccuracyLabel_, "verticalAccuracy", "%s%.1f%s", fix ? f.verticalAccuracy : 0, "m");
}

void MagneticNeedleView::handleLocationUpdateEvent(MapPoint) { setGPSInfoWithLocation(currentFix()); }

void MagneticNeedleView::updateDirectionWithDirectionNumber(std::optional<double> value) {
    // An empty reading is ignored, so the card and the stored direction keep their last values.
    if (!value) return;
    direction = *value;
    rotateToDirection(direction);
}

void MagneticNeedleView::rotateToDirection(double radians) {
    // The rotation replaces the card's transform rather than adding to it, so each call sets an
    // absolute heading.
    compassImageView_->setTransform(kit::AffineTransform::rotation(static_cast<float>(radians)));
}
