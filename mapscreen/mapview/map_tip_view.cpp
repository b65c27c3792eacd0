/*
 * Lays out the map bubble in one of two states, over a stretchable background with a triangle
 * pointer. State 1 shows an attributed traffic text with a button over it that runs the stored
 * action; state 2 shows a "my position" title above the name of the device's location. setState
 * stores the anchor's screen point and offset, removes the old state's subviews when the state
 * changes, then sizes the bubble from the measured text and centres it above the anchor.
 * resetPosition re-anchors the bubble after the map moves, using the same vertical rule as the
 * current state.
 */
#include "mapscreen/mapview/map_tip_view.h"

#include <algorithm>

#include "context/location_manager.h"
#include "kit/ui/base/application.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "context/context.h"

namespace {
kit::Size measure(const std::string& text, const kit::Font& font, float width) {
    // Text is measured word-wrapped in a box of the given width and 200 points high.
    return kit::Application::shared().textMeasurer().measureInBox(text, font, {width, 200},
                                                                    kit::LineBreakMode::WordWrap);
}
std::shared_ptr<kit::Image> stretched(const std::string& key) {
    auto image = Context::current().image(key);
    return image ? image->stretchable(6, 7) : nullptr;
}
}  // namespace

MapTipView::MapTipView() {
    userInteractionEnabled = true;
    image = stretched("mapTipViewBackgroundImage");
    highlightedImage = stretched("mapTipViewBackgroundPressedImage");
    textLabel_ = std::make_shared<kit::Label>();
    textLabel_->numberOfLines = 0;
    textLabel_->textColor = kit::Color::black();
    textLabel_->font = textFont_;
    rtLabel_ = std::make_shared<RTLabel>();
    trafficTipButton_ = kit::Button::create();
    triangle_ = std::make_shared<kit::ImageView>(kit::Rect{0, 0, 15, 15});
    triangle_->image = Context::current().image("triangleImage");
    triangle_->highlightedImage = Context::current().image("trianglePressedImage");
    addSubview(triangle_);
}

// Use init rather than the bare constructor: build registers the button targets through
// shared_from_this, which needs a shared_ptr owner.
std::shared_ptr<MapTipView> MapTipView::init() {
    auto view = std::make_shared<MapTipView>();
    view->build();
    return view;
}

void MapTipView::build() {
    std::shared_ptr<MapTipView> self = std::static_pointer_cast<MapTipView>(shared_from_this());
    trafficTipButton_->addTarget(self, &MapTipView::trafficTipButtonClicked, kit::ControlEventTouchUpInside);
    // Touch down highlights the bubble and triangle; touch up outside clears the highlight, and
    // touch up inside clears it through the click handler.
    trafficTipButton_->addTarget(self, &MapTipView::setTrafficImageHighlighted, kit::ControlEventTouchDown);
    trafficTipButton_->addTarget(self, &MapTipView::setTrafficImageUnhighlighted,
                                 kit::ControlEventTouchUpOutside);
}

void MapTipView::setState(int state, std::shared_ptr<kit::AttributedString> object,
                          std::function<void()> action, MapPoint location, float offset) {
    location_ = location;
    scrPoint_ = Context::current().framePoint(location);
    action_ = std::move(action);
    // Ten is added here and state 1 takes it back off in setState, so only state 2 keeps the extra
    // 10.
    heightOrWidthOffset_ = offset + 10;
    setState(state, std::move(object));
}

void MapTipView::setState(int state, std::shared_ptr<kit::AttributedString> object) {
    // A change of state detaches the previous state's subviews. The layout methods re-add their
    // own only in that case, comparing against state_, which is updated only at the end.
    if (state != state_) reset();
    if (state == 1) {
        heightOrWidthOffset_ -= 10;
        if (object) setStateTrafficDescription(state, object);
    } else if (state == 2) {
        setCurrentPositonState(state);
    }
    state_ = state;
}

void MapTipView::setStateTrafficDescription(int state, const std::shared_ptr<kit::AttributedString>& text) {
    const kit::Font font = kit::Font::system(13);
    const float screenWidth = Context::current().screenWidth();
    // Measured to the screen width less 30. The bubble is 10 wider than the text and at least 56
    // high; for example, text of 200x30 gives a 210x56 bubble with the label at y 13.
    const kit::Size ts = measure(text->text(), font, screenWidth - 30);
    if (!attributedLabel_) {
        attributedLabel_ = std::make_shared<kit::AttributedLabel>();
        attributedLabel_->numberOfLines = 0;
        attributedLabel_->lineBreakMode = kit::LineBreakMode::WordWrap;
        attributedLabel_->font = font;
    }
    attributedLabel_->setAttributedText(*text);
    if (state != state_) {
        addSubview(attributedLabel_);
        addSubview(trafficTipButton_);
    }
    const float w = ts.width + 10;
    const float h = std::max(ts.height, 56.0f);
    // The bubble's bottom sits 15 above the anchor point, moved down by the offset.
    setFrame({scrPoint_.x - w / 2, scrPoint_.y - h - 15 + heightOrWidthOffset_, w, h});
    attributedLabel_->setFrame({5, (h - ts.height) / 2, ts.width + 5, ts.height});
    setTriangleFrame();
    trafficTipButton_->setFrame(attributedLabel_->frame());
}

void MapTipView::setCurrentPositonState(int state) {
    std::string name;
    if (MapEngine* engine = Context::current().mapEngine().get()) {
        const MapPoint here = Context::current().deviceLocation();
        // The default POI name is tried first; an empty or unknown-POI result falls back to the
        // city name. If there is still no name, nothing is laid out.
        name = engine->getDefaultPoiNameWithLocation(here, nullptr);
        if (name.empty() || name == Context::current().text("unKnownPoi"))
            name = engine->getCityNameFromLonLat(here);
    }
    if (name.empty()) return;
    const std::string title = Context::current().text("myPosition");
    const float w0 = Context::current().screenWidth() - 40;
    const kit::Size a = measure(title, boldTextFont_, w0);
    const kit::Size b = measure(name, textFont_, w0);
    const float w = std::max(a.width, b.width);
    // The width is the wider of the title and the name, and the height is at least 56. For
    // example, a title of 80x16 and a name of 150x18 give w 150 and h 56, so the bubble is 170
    // wide.
    const float h = std::max(56.0f, a.height + b.height + 22);
    if (state != state_) {
        addSubview(rtLabel_);
        addSubview(textLabel_);
    }
    // Here the offset raises the bubble: its bottom sits 15 plus the offset above the anchor.
    setFrame({scrPoint_.x - (w + 20) / 2, scrPoint_.y - h - heightOrWidthOffset_ - 15, w + 20, h});
    setTriangleFrame();
    rtLabel_->setFrame({(w - a.width) / 2 + 10, 11, w, a.height});
    rtLabel_->textAlignment = kit::TextAlignment::Center;
    rtLabel_->setText(title, boldTextFont_, kit::Color::black());
    textLabel_->setFrame({10, rtLabel_->frame().maxY() + 2, w, b.height});
    textLabel_->text = name;
}

void MapTipView::resetPosition(MapPoint location) {
    scrPoint_ = Context::current().framePoint(location);
    const kit::Size size = bounds().size;
    // Uses the same vertical rule as the current state's layout, so the bubble keeps its place
    // relative to the anchor after the map moves.
    const float y = state_ == 1 ? scrPoint_.y - size.height - 15 + heightOrWidthOffset_
                                : scrPoint_.y - size.height - heightOrWidthOffset_ - 15;
    setFrame({scrPoint_.x - size.width / 2, y, size.width, size.height});
}

void MapTipView::setTriangleFrame() {
    const kit::Size size = bounds().size;
    // The 15x15 triangle is centred horizontally and starts 5 above the bottom edge, so 10 points
    // of it hang below the bubble.
    triangle_->setFrame({size.width / 2 - 7.5f, size.height - 5, 15, 15});
}

void MapTipView::reset() {
    trafficTipButton_->removeFromSuperview();
    textLabel_->removeFromSuperview();
    rtLabel_->removeFromSuperview();
    if (attributedLabel_) attributedLabel_->removeFromSuperview();
}

void MapTipView::setTrafficImageHighlighted() {
    highlighted = true;
    triangle_->highlighted = true;
    setNeedsDisplay();
}

void MapTipView::setTrafficImageUnhighlighted() {
    highlighted = false;
    triangle_->highlighted = false;
    setNeedsDisplay();
}

void MapTipView::trafficTipButtonClicked() {
    // The highlight is cleared before the action runs.
    setTrafficImageUnhighlighted();
    if (action_) action_();
}
