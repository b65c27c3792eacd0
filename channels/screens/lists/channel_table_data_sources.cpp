#include "channels/screens/lists/channel_table_data_sources.h"

#include <algorithm>

#include "channels/screens/channel_skin.h"
#include "channels/screens/group_purchase_view_helper.h"
#include "channels/screens/lists/find_result_cell_view.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "protocol/images/img_cache.h"
#include "ui/base/find_view_helper.h"
#include "ui/base/view_generator.h"
#include "ui/images/image_view_animation.h"
#include "ui/labels/strike_through_label.h"

namespace {

bool tablet() { return Context::current().isIpad(); }

std::shared_ptr<kit::Label> fittedLabel(const std::string& text, const kit::Font& font, kit::Color color) {
    auto label = std::make_shared<kit::Label>();
    label->text = text;
    label->font = font;
    label->textColor = color;
    label->backgroundColor = kit::Color::clear();
    label->sizeToFit();
    return label;
}

std::shared_ptr<kit::ImageView> imageAt(const std::shared_ptr<kit::Image>& image, kit::Point origin) {
    auto view = std::make_shared<kit::ImageView>(image);
    view->setFrame(kit::Rect(origin.x, origin.y, image->size().width, image->size().height));
    return view;
}

// The cached image of a picture's URL, else its inline bytes at scale 2.
std::shared_ptr<kit::Image> pictureImage(const std::shared_ptr<Picture>& picture) {
    if (!picture) return nullptr;
    if (picture->url()) {
        const auto& cache = Context::current().imgCache();
        return cache ? cache->getImageWithName(picture->url()) : nullptr;
    }
    return picture->data() ? kit::Image::fromBytes(*picture->data(), 2) : nullptr;
}

}  // namespace

GroupPurchaseTableDataSource::GroupPurchaseTableDataSource() { cellHeight = tablet() ? 100 : 93; }

std::shared_ptr<kit::View> GroupPurchaseTableDataSource::getCellView(const std::shared_ptr<DataListItem>& item) {
    auto cell = GroupPurchaseCellView::initWithGroupPurchase(std::dynamic_pointer_cast<GroupPurchase>(item));
    if (cell) cell->setGroupPurchaseImageWithAnimation(willReloadCell);
    return cell;
}

FilmTableDataSource::FilmTableDataSource() { cellHeight = FindResultCellView::rowHeight(); }

std::shared_ptr<ResultCellViewDataSourceProtocol> FilmTableDataSource::getCellViewDataSource(
    const std::shared_ptr<DataListItem>& item) {
    auto film = std::dynamic_pointer_cast<Film>(item);
    return film ? std::make_shared<FilmCellViewDataSource>(film) : nullptr;
}

ShowTableDataSource::ShowTableDataSource(std::vector<std::shared_ptr<DataListItem>> items)
    : FindResultTableDataSource(std::move(items)) {
    cellHeight = FindResultCellView::rowHeight();
}

std::shared_ptr<ResultCellViewDataSourceProtocol> ShowTableDataSource::getCellViewDataSource(
    const std::shared_ptr<DataListItem>& item) {
    auto show = std::dynamic_pointer_cast<Show>(item);
    return show ? std::make_shared<ShowCellViewDataSource>(show) : nullptr;
}

ExhibitionTableDataSource::ExhibitionTableDataSource(std::vector<std::shared_ptr<DataListItem>> items)
    : FindResultTableDataSource(std::move(items)) {
    cellHeight = FindResultCellView::rowHeight();
}

std::shared_ptr<ResultCellViewDataSourceProtocol> ExhibitionTableDataSource::getCellViewDataSource(
    const std::shared_ptr<DataListItem>& item) {
    auto exhibition = std::dynamic_pointer_cast<Exhibition>(item);
    return exhibition ? std::make_shared<ExhibitionCellViewDataSource>(exhibition) : nullptr;
}

float GroupPurchaseCellView::rowHeight() { return tablet() ? 100 : 93; }

std::shared_ptr<GroupPurchaseCellView> GroupPurchaseCellView::initWithGroupPurchase(std::shared_ptr<GroupPurchase> gp) {
    if (!gp) return nullptr;
    auto cell = std::make_shared<GroupPurchaseCellView>(std::move(gp));
    cell->build();
    return cell;
}

GroupPurchaseCellView::GroupPurchaseCellView(std::shared_ptr<GroupPurchase> gp)
    : kit::View(kit::Rect(0, 0, Context::current().screenWidth(), rowHeight())), gp_(std::move(gp)) {
    backgroundColor = kit::Color::whiteColor();
}

kit::Rect GroupPurchaseCellView::getImgeViewFrame() const {
    const float w = tablet() ? 138 : 100, h = tablet() ? 84 : 60;
    return kit::Rect(8, (rowHeight() - h) / 2, w, h);
}

void GroupPurchaseCellView::build() {
    const float W = frame().size.width;
    const kit::Rect picture = getImgeViewFrame();
    const float pictureRight = picture.origin.x + picture.size.width;
    const float pictureBottom = picture.origin.y + picture.size.height;
    auto self = shared_from_this();
    imageBgView_ = FindViewHelper::addBgViewOfFrame(picture, self);
    gpImageView_ = std::make_shared<kit::ImageView>();
    gpImageView_->setFrame(picture);
    addSubview(gpImageView_);

    Context& context = Context::current();
    if (gp_->supportFastPurchase())
        if (auto mark = context.image("fastPurchaseImage"))
            addSubview(imageAt(mark, {picture.origin.x - 3, picture.origin.y - 3}));
    if (auto logo = GroupPurchaseViewHelper::getGroupPurchaseTriImage(gp_->dataSource))
        addSubview(imageAt(logo, {pictureRight - logo->size().width, pictureBottom - logo->size().height}));

    const float textX = pictureRight + 8;
    if (!gp_->introduction.empty()) {
        auto title = std::make_shared<kit::Label>();
        title->text = gp_->introduction;
        title->font = kit::Font::system(14);
        title->textColor = channelSkinColor(&SkinConfigManage::boldContentFontColor);
        title->backgroundColor = kit::Color::clear();
        title->numberOfLines = 0;
        title->lineBreakMode = kit::LineBreakMode::WordWrap;
        const float maxWidth = W - textX - 8;
        kit::Size size = title->sizeThatFits({maxWidth, 40});
        title->setFrame(kit::Rect(textX, picture.origin.y - 3, std::min(size.width, maxWidth), std::min(size.height, 40.f)));
        addSubview(title);
    }

    const kit::Rect price = addCurrentPriceLabel(textX, pictureBottom);
    if (gp_->originalPrice) {
        auto original = std::make_shared<StrikeThroughLabel>();
        original->text = *gp_->originalPrice + "元";
        original->font = kit::Font::boldSystem(12);
        original->textColor = channelSkinColor(&SkinConfigManage::contentFontColor);
        original->backgroundColor = kit::Color::clear();
        original->sizeToFit();
        const kit::Size s = original->frame().size;
        original->setFrame(kit::Rect(price.origin.x + price.size.width + 10, pictureBottom - s.height + 3, s.width, s.height));
        addSubview(original);
    }

    const auto& shop = gp_->groupPurchaseShop;
    if (shop && shop->distance) {
        const std::string landmark = context.text("dibiao");
        std::shared_ptr<kit::View> distance;
        const size_t at = landmark.empty() ? std::string::npos : shop->distance->find(landmark);
        if (at != std::string::npos) {
            const std::string rest = shop->distance->substr(at + landmark.size());
            distance = ViewGenerator::getDistanceAddressView(&rest, kit::Rect(0, 0, 100, 16),
                                                             channelSkinColor(&SkinConfigManage::contentFontColor));
        } else {
            distance = fittedLabel(*shop->distance, kit::Font::system(13),
                                   channelSkinColor(&SkinConfigManage::contentFontColor));
        }
        if (distance) {
            const kit::Size s = distance->frame().size;
            const float bgBottom = imageBgView_->frame().origin.y + imageBgView_->frame().size.height;
            distance->setFrame(kit::Rect(W - 8 - s.width, bgBottom - s.height + 1, s.width, s.height));
            addSubview(distance);
        }
    }

    auto buyers = fittedLabel(std::to_string(gp_->numPurchasePeople) + context.text("people"), kit::Font::system(12),
                              channelSkinColor(&SkinConfigManage::contentFontColor));
    const float centreY = picture.origin.y + picture.size.height / 2;
    const float buyersY = std::max(centreY - 8, price.origin.y - 14);
    buyers->setFrame(kit::Rect(textX, buyersY, buyers->frame().size.width, buyers->frame().size.height));
    addSubview(buyers);

    if (gp_->appointment == 1)
        if (auto mark = context.image("mianYuYueImage"))
            addSubview(imageAt(mark, {W - mark->size().width - 8, buyersY - 5}));
}

kit::Rect GroupPurchaseCellView::addCurrentPriceLabel(float x, float bottomY) {
    if (!gp_->price) return kit::Rect();
    auto price = fittedLabel(*gp_->price, kit::Font::boldSystem(16), channelSkinColor(&SkinConfigManage::findOrangeColor));
    auto yuan = fittedLabel("元", kit::Font::boldSystem(12), channelSkinColor(&SkinConfigManage::findGrayColor));
    const kit::Size p = price->frame().size, y = yuan->frame().size;
    auto box = std::make_shared<kit::View>(kit::Rect(x, bottomY - p.height + 4, p.width + y.width, p.height));
    box->backgroundColor = kit::Color::clear();
    price->setFrame(kit::Rect(0, 0, p.width, p.height));
    yuan->setFrame(kit::Rect(p.width, p.height - 2 - y.height, y.width, y.height));
    box->addSubview(price);
    box->addSubview(yuan);
    addSubview(box);
    return box->frame();
}

std::shared_ptr<kit::Image> GroupPurchaseCellView::getGpImage() const { return pictureImage(gp_->listPicture); }

void GroupPurchaseCellView::setGroupPurchaseImageWithAnimation(bool animated) {
    auto image = getGpImage();
    if (animated) setImageWithCurveEaseInAnimation(*gpImageView_, image);
    else gpImageView_->image = image;
}
