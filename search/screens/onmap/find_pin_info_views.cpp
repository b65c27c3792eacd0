/*
 * Builds the map bubbles for local-life results. Each factory stores its fields and then calls
 * fillView, which lays out through the overridden addSummaryViewwithY. That method puts the name
 * label at y, adds one summary item 8 points below it, and returns the y where the content ends.
 */
#include "search/screens/onmap/find_pin_info_views.h"

#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"

std::shared_ptr<FindPinInfoView> FindPinInfoView::initWithName(std::string name, int hotLevel) {
    auto view = std::make_shared<FindPinInfoView>();
    view->name = std::move(name);
    view->hotLevel = hotLevel;
    view->fillView();
    return view;
}

// Returns the bottom of the content. With y 10 and a name 20 high, r is 38, and a hot-level image
// 12 high makes the result 50. With no image, the result is 38.
float FindPinInfoView::addSummaryViewwithY(float y, float maxWidth) {
    const kit::Rect n = addNameLabel(name, y, maxWidth);
    const float r = y + n.height() + 8;
    auto hot = hotLevelImage(hotLevel, {8, r});
    return hot ? r + hot->frame().height() : r;
}

std::shared_ptr<GroupPurchasePinInfoView> GroupPurchasePinInfoView::initWithName(std::string name,
                                                                                 std::optional<std::string> price,
                                                                                 std::optional<std::string> originPrice) {
    auto view = std::make_shared<GroupPurchasePinInfoView>();
    view->name = std::move(name);
    view->price = std::move(price);
    view->originPrice = std::move(originPrice);
    view->fillView();
    return view;
}

float GroupPurchasePinInfoView::addSummaryViewwithY(float y, float maxWidth) {
    const kit::Rect n = addNameLabel(name, y, maxWidth);
    const float r = y + n.height() + 8;
    // Without a price nothing is drawn below the name, and the content ends 8 points under it.
    if (!price) return r;
    auto label = summaryLabel(*price, kit::Color{1.0f, 0.5f, 0, 1}, {8, r}, false);
    return r + label->frame().height();
}
