// The speech bubble over the map: a stretchable bubble, a triangle pointing at the anchor, the
// content of its state (1: a distance text, 2: the device position's name) and a tap button.
#pragma once

#include <functional>
#include <memory>

#include "engine/map_engine.h"
#include "kit/gfx/attributed_string.h"
#include "kit/gfx/font.h"
#include "kit/ui/controls/image_view.h"
#include "ui/labels/rt_label.h"

namespace kit {
class Button;
class Label;
class AttributedLabel;
}  // namespace kit

class MapTipView : public kit::ImageView {
public:
    MapTipView();
    static std::shared_ptr<MapTipView> init();
    std::string className() const override { return "MapTipView"; }

    // Stores the anchor, its screen point, the tap action and the offset, then lays out the state.
    void setState(int state, std::shared_ptr<kit::AttributedString> object, std::function<void()> action,
                  MapPoint location, float offset);
    void setState(int state, std::shared_ptr<kit::AttributedString> object);
    void setStateTrafficDescription(int state, const std::shared_ptr<kit::AttributedString>& text);
    void setCurrentPositonState(int state);
    void resetPosition(MapPoint location);
    void resetPosition() { resetPosition(location_); }
    void setTriangleFrame();
    // Removes the content subviews (tap button and labels).
    void reset();

    void trafficTipButtonClicked();
    void setTrafficImageHighlighted();
    void setTrafficImageUnhighlighted();

    int state() const { return state_; }
    MapPoint location() const { return location_; }
    MapPoint scrPoint() const { return scrPoint_; }
    const std::shared_ptr<kit::ImageView>& triangle() const { return triangle_; }
    const std::shared_ptr<kit::Button>& trafficTipButton() const { return trafficTipButton_; }
    const std::shared_ptr<kit::Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<RTLabel>& rtLabel() const { return rtLabel_; }
    const std::shared_ptr<kit::AttributedLabel>& attributedLabel() const { return attributedLabel_; }

private:
    void build();

    int state_ = 0;
    MapPoint location_{};
    MapPoint scrPoint_{};
    std::shared_ptr<kit::Button> trafficTipButton_;
    std::shared_ptr<kit::Label> textLabel_;
    std::shared_ptr<kit::AttributedLabel> attributedLabel_;
    kit::Font textFont_ = kit::Font::system(13);
    kit::Font boldTextFont_ = kit::Font::boldSystem(13);
    std::shared_ptr<kit::ImageView> triangle_;
    std::function<void()> action_;
    float heightOrWidthOffset_ = 0;
    // The centred bold title line (a plain label stands in for the keyword label).
    std::shared_ptr<RTLabel> rtLabel_;
};
