/*
 * Builds one list row from a ResultCellViewDataSourceProtocol: a picture box at the left and, to
 * its right, the name, an optional popularity mark and two icon-and-text lines stacked downward,
 * with the distance right-aligned at the second line's height. initWithDataSource constructs the
 * view, then build lays out the subviews top to bottom, each step placed under the frame the
 * previous step returned. Widths are measured against the screen width, which the constructor also
 * gives the row. The picture is set later through setImageWithAnimation or setLoadFailBgImage,
 * using the two views build kept.
 */
#include "channels/screens/lists/find_result_cell_view.h"

#include <algorithm>

#include "channels/screens/channel_skin.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "protocol/images/img_cache.h"
#include "ui/base/find_view_helper.h"
#include "ui/base/view_generator.h"
#include "ui/images/image_view_animation.h"

namespace {

bool cellOnTablet() { return Context::current().isIpad() != 0; }
float cellScreenWidth() { return Context::current().screenWidth(); }
kit::Color cellContentColor() { return channelSkinColor(&SkinConfigManage::contentFontColor); }

// Gives a label sized to its text on a clear background; callers then clip or move its frame.
std::shared_ptr<kit::Label> cellFittedLabel(const std::string& text, const kit::Font& font, kit::Color color) {
    auto label = std::make_shared<kit::Label>();
    label->text = text;
    label->font = font;
    label->textColor = color;
    label->backgroundColor = kit::Color::clear();
    label->sizeToFit();
    return label;
}

float cellBottom(const kit::Rect& r) { return r.origin.y + r.size.height; }

}  // namespace

std::shared_ptr<kit::Image> listPictureImage(const std::shared_ptr<Picture>& picture) {
    if (!picture) return nullptr;
    if (picture->data()) return kit::Image::fromBytes(*picture->data(), 2);
    if (picture->url()) {
        const auto& cache = Context::current().imgCache();
        return cache ? cache->getImageWithName(picture->url()) : nullptr;
    }
    return nullptr;
}

std::optional<std::string> FilmCellViewDataSource::distance() const {
    // Empty when the film has no filmNews record.
    return film->filmNews ? film->filmNews->distance : std::nullopt;
}

float FindResultCellView::rowHeight() { return cellOnTablet() ? 100 : 86; }

std::shared_ptr<FindResultCellView> FindResultCellView::initWithDataSource(
    std::shared_ptr<ResultCellViewDataSourceProtocol> data, bool showDistance) {
    if (!data) return nullptr;
    auto view = std::make_shared<FindResultCellView>(std::move(data), showDistance);
    // build runs only after make_shared, because it passes shared_from_this to the background
    // helper, and that needs the view to be owned by a shared_ptr already, which a constructor
    // cannot provide.
    view->build();
    return view;
}

FindResultCellView::FindResultCellView(std::shared_ptr<ResultCellViewDataSourceProtocol> data, bool showDistance)
    : kit::View(kit::Rect(0, 0, cellScreenWidth(), rowHeight())), dataSource_(std::move(data)), showDistance_(showDistance) {
    backgroundColor = kit::Color::whiteColor();
}

kit::Rect FindResultCellView::getLeftImageViewRect() const {
    return cellOnTablet() ? kit::Rect(kMargin, kMargin, 59, 84) : kit::Rect(kMargin, kMargin, 49, 70);
}

void FindResultCellView::build() {
    const kit::Rect picture = getLeftImageViewRect();
    addLeftImageViewWithFrame(picture);
    // The text column starts one margin right of the picture: on a phone 8 + 49 + 8 = 65.
    const float x = picture.origin.x + picture.size.width + kMargin;
    // The name starts 2 points above the picture's top, at y 6 on either device.
    const kit::Rect name = addNameLabel(dataSource_->name(), {x, picture.origin.y - 2});
    // Without a mark, the first line starts 2 + 1 points under the name.
    float markBottom = cellBottom(name) + 2;
    if (auto mark = FindViewHelper::getHotLevelImageWithHot(dataSource_->hot(), {x, cellBottom(name) + 2})) {
        addSubview(mark);
        markBottom = cellBottom(mark->frame());
    }
    const kit::Rect line1 =
        addImageWithName(dataSource_->label1ImageName(), dataSource_->label1Des(), {x, markBottom + 1}, 56);
    const kit::Rect line2 =
        addImageWithName(dataSource_->label2ImageName(), dataSource_->label2Des(), {x, cellBottom(line1) + 1}, 56 + 24);
    // Only the distance's y (line2's) matters; its x of 0 is replaced by the right alignment in
    // addDistanceLabel.
    if (showDistance_)
        if (auto distance = dataSource_->distance())
            addDistanceLabel(*distance, dataSource_->distancePrefix(), {0, line2.origin.y});
}

void FindResultCellView::addLeftImageViewWithFrame(const kit::Rect& frame) {
    // Both views share one frame; setImageWithAnimation later fills the image view, and
    // setLoadFailBgImage acts on the background view.
    leftImgBgView_ = FindViewHelper::addBgViewOfFrame(frame, shared_from_this());
    leftImgView_ = std::make_shared<kit::ImageView>(frame);
    addSubview(leftImgView_);
}

kit::Rect FindResultCellView::addNameLabel(const std::string& name, kit::Point origin) {
    auto label = cellFittedLabel(name, kit::Font::boldSystem(14), channelSkinColor(&SkinConfigManage::titleFontColor));
    const kit::Size size = label->frame().size;
    // The width is cut so the label ends one margin before the screen edge, and the height is
    // capped at 15 points.
    label->setFrame(kit::Rect(origin.x, origin.y, std::min(size.width, cellScreenWidth() - origin.x - kMargin),
                              std::min(size.height, 15.f)));
    addSubview(label);
    return label->frame();
}

kit::Rect FindResultCellView::addImageViewWithImageName(const std::string& imageName, kit::Point origin) {
    auto icon = std::make_shared<kit::ImageView>(kit::Rect(origin.x, origin.y, kIconSize, kIconSize));
    icon->image = Context::current().image(imageName);
    addSubview(icon);
    return icon->frame();
}

kit::Rect FindResultCellView::addDesLabel(const std::string& des, kit::Point origin, float maxWidth) {
    auto label = cellFittedLabel(des, kit::Font::system(13), cellContentColor());
    // The width is clamped to [0, maxWidth], because maxWidth can come out negative when little
    // room is left; the height is always one line.
    label->setFrame(kit::Rect(origin.x, origin.y, std::max(0.f, std::min(label->frame().size.width, maxWidth)), kLineHeight));
    addSubview(label);
    return label->frame();
}

kit::Rect FindResultCellView::addImageWithName(const std::optional<std::string>& imageName,
                                               const std::optional<std::string>& des, kit::Point origin,
                                               float widthReserve) {
    // With no description, a zero-size rect is returned, so the next line starts at this origin.y
    // plus its own 1-point gap.
    if (!des) return kit::Rect(origin.x, origin.y, 0, 0);
    const bool hasIcon = imageName && !imageName->empty();
    if (hasIcon) addImageViewWithImageName(*imageName, origin);
    // The text starts 5 points after the icon, or after origin.x without one: 65 + 18 + 5 = 88, so
    // line1's text gets screenWidth − 88 − 56.
    const float textX = origin.x + (hasIcon ? kIconSize : 0) + 5;
    addDesLabel(*des, {textX, origin.y}, cellScreenWidth() - textX - widthReserve);
    return kit::Rect(origin.x, origin.y, cellScreenWidth() - origin.x, hasIcon ? kLineHeight : 0);
}

float FindResultCellView::addDistanceLabel(const std::string& distance, kit::Point origin) {
    const std::string landmark = Context::current().text("dibiao");
    // If the localized "dibiao" text is empty or absent from the distance, a plain fitted label is
    // used; otherwise only the part after it goes into a 100×16 address view.
    const size_t at = landmark.empty() ? std::string::npos : distance.find(landmark);
    std::shared_ptr<kit::View> view;
    if (at != std::string::npos) {
        const std::string rest = distance.substr(at + landmark.size());
        view = ViewGenerator::getDistanceAddressView(&rest, kit::Rect(origin.x, origin.y, 100, 16), cellContentColor());
    } else {
        view = cellFittedLabel(distance, kit::Font::system(13), cellContentColor());
    }
    // Gives 0 when the generator produced no view.
    if (!view) return 0;
    const kit::Size size = view->frame().size;
    view->setFrame(kit::Rect(cellScreenWidth() - kMargin - size.width, origin.y, size.width, size.height));
    addSubview(view);
    return size.width;
}

float FindResultCellView::addDistanceLabel(const std::string& distance, const std::optional<std::string>& prefix,
                                           kit::Point origin) {
    const float width = addDistanceLabel(distance, origin);
    if (prefix && !prefix->empty()) {
        auto label = cellFittedLabel(*prefix, kit::Font::system(13), cellContentColor());
        const kit::Size size = label->frame().size;
        // The prefix ends where the distance begins: a 40-point distance on a 320-point screen
        // puts its right edge at 320 − 8 − 40 = 272. With width 0, it takes the distance's
        // right-aligned spot.
        label->setFrame(kit::Rect(cellScreenWidth() - kMargin - width - size.width, origin.y, size.width, size.height));
        addSubview(label);
    }
    return width;
}

kit::Rect FindResultCellView::addRecentCinemaLabelWithOrigin(kit::Point origin) {
    // Keeps the label's natural size at the given origin; build does not call this.
    auto label = cellFittedLabel("最近影院", kit::Font::system(13), cellContentColor());
    label->setFrame(kit::Rect(origin.x, origin.y, label->frame().size.width, label->frame().size.height));
    addSubview(label);
    return label->frame();
}

void FindResultCellView::setImageWithAnimation(bool animated) {
    // build must have run first (initWithDataSource does it), since leftImgView_ is dereferenced
    // unchecked.
    auto image = dataSource_->image();
    if (animated) setImageWithCurveEaseInAnimation(*leftImgView_, image);
    else leftImgView_->image = image;
}

// Same precondition: leftImgBgView_ exists only after build.
void FindResultCellView::setLoadFailBgImage() { FindViewHelper::setFailBgViewImage(*leftImgBgView_); }
