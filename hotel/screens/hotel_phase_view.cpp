/*
 * Builds a white band, kHeight tall and as wide as the screen, split into four equal step cells: a
 * background image, a highlight image over the current step's quarter, and four centred labels.
 * The current step's label is white and the rest take the skin's content colour, or gray without a
 * skin. The factories set the frame first and only then call build, because build reads the
 * frame's width to size the quarters. The top-edge factory builds at the default bottom position
 * and then moves the finished band, keeping its subviews as laid out.
 */
#include "hotel/screens/hotel_phase_view.h"

#include "context/context.h"
#include "context/skin_config_manage.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"

std::string HotelPhaseView::phaseText(unsigned phaseIndex) {
    static const char* const texts[] = {"选择酒店", "选择房型", "填写订单", "预定成功"};
    return phaseIndex < 4 ? texts[phaseIndex] : "";
}

std::string HotelPhaseView::phaseImageName(unsigned phaseIndex) {
    // Steps 1 and 2 share a highlight; any other step takes the first one's.
    static const char* const names[] = {"hotelPhaseImage0", "hotelPhaseImage1", "hotelPhaseImage1", "hotelPhaseImage2"};
    return names[phaseIndex < 4 ? phaseIndex : 0];
}

std::shared_ptr<HotelPhaseView> HotelPhaseView::initWithPhaseIndex(unsigned phaseIndex) {
    // The band's bottom sits 45 above the screen's foot: on a 480-high screen it ends at 435 and,
    // being 25 tall, starts at 410.
    return initWithPhaseIndexBottomY(phaseIndex, Context::current().screenHeight() - 45);
}

std::shared_ptr<HotelPhaseView> HotelPhaseView::initWithPhaseIndexBottomY(unsigned phaseIndex, float bottomY) {
    auto band = std::make_shared<HotelPhaseView>();
    band->setFrame(kit::Rect(0, bottomY - kHeight, Context::current().screenWidth(), kHeight));
    band->build(phaseIndex);
    return band;
}

std::shared_ptr<HotelPhaseView> HotelPhaseView::initWithPhaseIndexTopY(unsigned phaseIndex, float topY) {
    // Only the origin moves; the width and height stay as built, so the subviews laid out by build
    // still fit.
    auto band = initWithPhaseIndex(phaseIndex);
    kit::Rect frame = band->frame();
    frame.origin.y = topY;
    band->setFrame(frame);
    return band;
}

void HotelPhaseView::build(unsigned phaseIndex) {
    Context& context = Context::current();
    // Each step takes a quarter of the band's own width: a 320-wide band gives quarters of 80.
    const float width = frame().size.width, quarter = width / 4;
    backgroundColor = kit::Color::whiteColor();
    auto background = std::make_shared<kit::ImageView>(kit::Rect(0, 0, width, kHeight));
    // Without the skin image the view is added with no image, leaving the white background
    // showing.
    if (auto image = context.image("bottomBgImage")) background->image = image->stretchable(1, 8);
    addSubview(background);
    // An index of 4 or more lights quarter 0, matching phaseImageName's fallback, yet no label
    // turns white, since k runs only from 0 to 3.
    const unsigned lit = phaseIndex < 4 ? phaseIndex : 0;
    auto highlight = std::make_shared<kit::ImageView>(kit::Rect(quarter * lit, 0, quarter, kHeight));
    // The lit band keeps its rounded ends at any width.
    if (auto image = context.image(phaseImageName(phaseIndex))) highlight->image = image->stretchable(12, 12);
    addSubview(highlight);
    const kit::Color content = context.skin() ? context.skin()->contentFontColor() : kit::Color::gray();
    for (unsigned k = 0; k < 4; ++k) {
        auto label = std::make_shared<kit::Label>();
        label->setFrame(kit::Rect(quarter * k, 0, quarter, kHeight));
        label->font = kit::Font::system(13);
        label->textAlignment = kit::TextAlignment::Center;
        label->backgroundColor = kit::Color::clear();
        label->text = phaseText(k);
        label->textColor = k == phaseIndex ? kit::Color::whiteColor() : content;
        addSubview(label);
    }
}
