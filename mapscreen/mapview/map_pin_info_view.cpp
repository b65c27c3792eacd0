/*
 * Builds the result bubbles. fillView asks the virtual addSummaryViewwithY for the bottom of the
 * name and summary, then places the "详情" button and the two bottom buttons from that height and
 * sets the frame height. Subclasses override only the summary: PoiPinInfoView draws from a
 * PoiPinInfoDataSource, and HotelPoiPinInfoView draws from a name, category and price. The
 * factories must set that data before calling fillView. Each button reports to the weak delegate
 * with the bubble's tag.
 */
#include "mapscreen/mapview/map_pin_info_view.h"

#include <algorithm>
#include <cstdio>

#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "context/context.h"
#include "channels/records/dynamic_poi_abstract.h"
#include "search/records/poi.h"
#include "search/records/description.h"
#include "ui/base/find_view_helper.h"

namespace {
const kit::Color kOrange{1.0f, 0.5f, 0, 1};
const kit::Color kGray{0.5f, 0.5f, 0.5f, 1};

// Answers null for a key the skin lacks, rather than calling stretchable on a missing image.
std::shared_ptr<kit::Image> stretched(const std::string& key) {
    auto image = Context::current().image(key);
    return image ? image->stretchable(5, 0) : nullptr;
}
}  // namespace

// The bubble is one screen wide. Its height stays 0 until fillView sets it.
MapPinInfoView::MapPinInfoView() : kit::View({0, 0, Context::current().screenWidth(), 0}) {
    backgroundColor = kit::Color::whiteColor();
}

// The base summary ignores its arguments and always claims a bottom of 45.
float MapPinInfoView::addSummaryViewwithY(float, float) { return 45; }

// fillView must run after construction, as the factories do, so the virtual call reaches the
// subclass. From a constructor it would reach only the base. Example for the base: b = 45 and h =
// 60; the bottom buttons sit at y 60 with height 44; the frame becomes 112 tall, leaving 8 below
// them. The summary starts at y 16, and its width w - 74 keeps it clear of the detail button at w
// - 58.
void MapPinInfoView::fillView() {
    const float w = Context::current().screenWidth();
    const float b = addSummaryViewwithY(16, w - 74);
    const float h = b + 15;
    addDetailButtonWithH(h);
    addBottomButtonViewWithY(h);
    kit::Rect f = frame();
    setFrame({f.origin.x, f.origin.y, f.width(), h + 52});
}

// The label is sized to its text, then clamped to maxWidth on one truncated line. The returned
// frame lets the caller place items to its right and below it.
kit::Rect MapPinInfoView::addNameLabel(const std::string& text, float y, float maxWidth) {
    nameLabel_ = std::make_shared<kit::Label>();
    nameLabel_->text = text;
    nameLabel_->font = kit::Font::system(17);
    nameLabel_->numberOfLines = 1;
    nameLabel_->lineBreakMode = kit::LineBreakMode::TruncateTail;
    nameLabel_->sizeToFit();
    const kit::Size s = nameLabel_->bounds().size;
    nameLabel_->setFrame({8, y, std::min(s.width, maxWidth), s.height});
    addSubview(nameLabel_);
    return nameLabel_->frame();
}

// The label takes its natural one-line size at the given origin. It is added to the bubble and
// also returned, so the caller can chain positions from its frame.
std::shared_ptr<kit::Label> MapPinInfoView::summaryLabel(const std::string& text, kit::Color color, kit::Point origin,
                                                         bool truncate) {
    auto label = std::make_shared<kit::Label>();
    label->text = text;
    label->font = kit::Font::system(13);
    label->textColor = color;
    label->numberOfLines = 1;
    if (truncate) label->lineBreakMode = kit::LineBreakMode::TruncateTail;
    label->sizeToFit();
    label->setFrame({origin, label->bounds().size});
    addSubview(label);
    return label;
}

// Answers null, adding nothing, when the helper gives no view or an image-less view. The callers
// then start the text at x 16.
std::shared_ptr<kit::ImageView> MapPinInfoView::hotLevelImage(int level, kit::Point origin) {
    auto view = FindViewHelper::getHotLevelImageWithHot(level, origin);
    if (!view || !view->image) return nullptr;
    addSubview(view);
    return view;
}

void MapPinInfoView::addDetailButtonWithH(float h) {
    const float w = Context::current().screenWidth();
    // The 40-high button is centred on h and lowered by 4.5. For h = 60 it sits at y 12.5, 58 from
    // the right edge.
    detailButton_ = kit::Button::create(kit::ButtonType::Custom, {w - 58, (h - 44) / 2 + 4.5f, 50, 40});
    detailButton_->setBackgroundImage(stretched("confirmImage"));
    detailButton_->setBackgroundImage(stretched("confirmPressImage"), kit::ControlStateHighlighted);
    detailButton_->setTitle("详情");
    detailButton_->setTitleColor(kit::Color::whiteColor());
    detailButton_->setTitleFont(kit::Font::system(14));
    detailButton_->addAction(kit::ControlEventTouchUpInside, [this](kit::Control&) { onShowDetailButtonClicked(); });
    addSubview(detailButton_);
}

void MapPinInfoView::addBottomButtonViewWithY(float y) {
    // Each button is half the width minus 8. On a 320-wide bubble the left one spans 8 to 160 and
    // the right one spans 160 to 312, so only the outer edges get an 8 margin.
    const float half = bounds().size.width / 2;
    struct Spec {
        const char* title;
        const char* image;
        const char* bg;
        const char* bgSelected;
        float x;
        void (MapPinInfoView::*action)();
    } specs[] = {{"搜周边", "pinSearchImage", "pinSearchBackgroundImage", "pinSearchBackgroundSelectedImage", 8,
                  &MapPinInfoView::onSearchAroundButtonClicked},
                 {"查路线", "pinTrafficImage", "pinTrafficBackgroundImage", "pinTrafficBackgroundSelectedImage", half,
                  &MapPinInfoView::onSearchTrafficButtonClicked}};
    for (const auto& s : specs) {
        auto button = kit::Button::create(kit::ButtonType::Custom, {s.x, y, half - 8, 44});
        button->setTitle(s.title);
        button->setTitleColor(kit::Color::black());
        button->setTitleFont(kit::Font::system(14));
        button->setImage(Context::current().image(s.image));
        button->setBackgroundImage(stretched(s.bg));
        button->setBackgroundImage(stretched(s.bgSelected), kit::ControlStateHighlighted);
        // The member pointer is copied into the capture because s lasts only for this loop pass.
        auto action = s.action;
        // The buttons live inside the bubble: they never outlive it.
        button->addAction(kit::ControlEventTouchUpInside, [this, action](kit::Control&) { (this->*action)(); });
        addSubview(button);
    }
}

// Nothing happens once the delegate is gone. The tag tells the delegate which bubble was tapped.
void MapPinInfoView::onShowDetailButtonClicked() {
    if (auto d = delegate.lock()) d->showDetailClicked(tag);
}
void MapPinInfoView::onSearchAroundButtonClicked() {
    if (auto d = delegate.lock()) d->searchAroundClicked(tag);
}
void MapPinInfoView::onSearchTrafficButtonClicked() {
    if (auto d = delegate.lock()) d->searchTrafficClicked(tag);
}

// --- Places ---

PoiPinInfoDataSource::PoiPinInfoDataSource(const Poi& poi) : name(poi.name), categoryDescription(poi.categoryDescription()) {
    // Without a description, hotLevel stays 0 and there is no price. The score is capped at 10,
    // and a per-capita value of 0 or less shows no price.
    if (poi.description) {
        hotLevel = std::min(poi.description->score, 10);
        if (poi.description->perCapita > 0) {
            char text[48];
            // For example, 35 gives "人均35元". 48 bytes hold any int.
            std::snprintf(text, sizeof text, "人均%d元", poi.description->perCapita);
            price = text;
        }
    }
    // Null abstracts and type 24 are skipped. Other types go through addDynamicTag's table.
    for (const auto& abstract : poi.dyPoiAbstractArray)
        if (abstract && abstract->type != 24) addDynamicTag(abstract->type);
}

// Types outside the table add nothing. A key is stored once, so two type 2 abstracts give a single
// "groupTagImage".
void PoiPinInfoDataSource::addDynamicTag(int type) {
    const char* key = nullptr;
    switch (type) {
        case 2: key = "groupTagImage"; break;
        case 13: key = "showTagImage"; break;
        case 14: key = "exhibitionTagImage"; break;
        case 22: key = "couponTagImage"; break;
        case 65537: key = "hotelTagImage"; break;
        default: return;
    }
    if (std::find(tagArray.begin(), tagArray.end(), key) == tagArray.end()) tagArray.push_back(key);
}

// The data source is set before fillView, because the summary reads it.
std::shared_ptr<PoiPinInfoView> PoiPinInfoView::initWithDataSource(std::shared_ptr<PoiPinInfoDataSource> source) {
    auto view = std::make_shared<PoiPinInfoView>();
    view->dataSource = std::move(source);
    view->fillView();
    return view;
}

// With no data source, nothing is drawn and y comes back, so the bubble's height is y + 67.
float PoiPinInfoView::addSummaryViewwithY(float y, float maxWidth) {
    if (!dataSource) return y;
    const auto& tags = dataSource->tagArray;
    // The name's width leaves 20 per tag plus 16. For example, maxWidth 246 with two tags caps the
    // name at 190.
    const kit::Rect name = addNameLabel(dataSource->name, y, maxWidth - 20 * static_cast<float>(tags.size()) - 16);
    // The name starts at x 8, so each tag begins 6 past x. The first tag therefore sits 14 right
    // of the name's edge, and later tags sit 6 after the previous one. Tags whose image is missing
    // are skipped.
    float x = name.width() + 16;
    for (const auto& key : tags) {
        auto image = Context::current().image(key);
        if (!image) continue;
        auto view = std::make_shared<kit::ImageView>(image);
        view->setFrame({x + 6, name.origin.y, image->size().width, image->size().height});
        addSubview(view);
        x = view->frame().maxX();
    }
    // The summary row sits 8 below the name. Its bottom is the tallest of the hot image, category
    // and price, or the row top when none is shown.
    const float r = y + name.height() + 8;
    float tallest = 0;
    auto hot = hotLevelImage(dataSource->hotLevel, {8, r});
    float cx = hot ? hot->frame().width() + 16 : 16;
    if (hot) tallest = hot->frame().height();
    if (dataSource->categoryDescription) {
        auto label = summaryLabel(*dataSource->categoryDescription, kGray, {cx, r}, true);
        cx += label->frame().width() + 8;
        tallest = std::max(tallest, label->frame().height());
    }
    if (dataSource->price) {
        auto label = summaryLabel(*dataSource->price, kOrange, {cx, r}, true);
        tallest = std::max(tallest, label->frame().height());
    }
    return r + tallest;
}

// The text is stored before fillView, because the summary reads it.
std::shared_ptr<HotelPoiPinInfoView> HotelPoiPinInfoView::initWithName(std::string name,
                                                                       std::optional<std::string> category,
                                                                       std::optional<std::string> price) {
    auto view = std::make_shared<HotelPoiPinInfoView>();
    view->name = std::move(name);
    view->category = std::move(category);
    view->price = std::move(price);
    view->fillView();
    return view;
}

// The price comes first at x 8, and the category follows 16 past the price's width, or at 8
// without a price. The bottom uses the category's height when there is one, otherwise the price's
// height.
float HotelPoiPinInfoView::addSummaryViewwithY(float y, float maxWidth) {
    const kit::Rect n = addNameLabel(name, y, maxWidth);
    const float r = y + n.height() + 8;
    std::shared_ptr<kit::Label> priceLabel, categoryLabel;
    if (price) priceLabel = summaryLabel(*price, kOrange, {8, r}, false);
    if (category)
        categoryLabel = summaryLabel(*category, kGray, {priceLabel ? priceLabel->frame().width() + 16 : 8, r}, true);
    if (categoryLabel) return r + categoryLabel->frame().height();
    if (priceLabel) return r + priceLabel->frame().height();
    return r;
}
