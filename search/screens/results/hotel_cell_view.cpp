#include "search/screens/results/hotel_cell_view.h"

#include <algorithm>
#include <cmath>

#include "context/skin_config_manage.h"
#include "kit/ui/controls/label.h"
#include "ui/base/find_view_helper.h"
#include "context/context.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"
#include "ui/images/image_view_animation.h"

namespace {

struct Metrics {
    float height, pictureY, pictureSide, gap, firstRowY, pictureShift;
};

Metrics metrics() {
    if (Context::current().isIpad()) return {110, 19, 75, 12, 19, 2};
    return {90, 13, 62, 9, 13, -1};
}

kit::Color skinColor(const kit::Color& (SkinConfigManage::*colour)() const, kit::Color fallback) {
    auto* skin = Context::current().skin().get();
    return skin ? (skin->*colour)() : fallback;
}

std::shared_ptr<kit::Label> sizedLabel(const std::string& text, const kit::Font& font, kit::Color colour) {
    auto label = std::make_shared<kit::Label>();
    label->text = text;
    label->font = font;
    label->textColor = colour;
    label->lineBreakMode = kit::LineBreakMode::TruncateTail;
    label->sizeToFit();
    return label;
}

}  // namespace

float HotelCellView::rowHeight() { return metrics().height; }

std::shared_ptr<HotelCellView> HotelCellView::initWithDataSource(
    std::shared_ptr<PoiResultCellViewDataSourceProtocol> dataSource, bool showDistance) {
    if (!dataSource) return nullptr;
    auto view = std::make_shared<HotelCellView>();
    view->dataSource_ = std::move(dataSource);
    view->showDistance_ = showDistance;
    view->build();
    return view;
}

std::optional<std::string> HotelCellView::getTagImage(int tag) {
    switch (tag) {
        case 2: return "groupTagImage";
        case 13: return "showTagImage";
        case 14: return "exhibitionTagImage";
        case 22: return "couponTagImage";
        case 65537: return "hotelTagImage";
        default: return std::nullopt;
    }
}

int HotelCellView::getTagCount() const { return static_cast<int>(dataSource_->dynamicTagArray().size()); }

kit::Rect HotelCellView::getLeftImageViewRect() const {
    const Metrics m = metrics();
    return kit::Rect(10, m.pictureY, m.pictureSide, m.pictureSide);
}

void HotelCellView::build() {
    const Metrics m = metrics();
    setFrame(kit::Rect(0, 0, Context::current().screenWidth(), m.height));
    backgroundColor = kit::Color::whiteColor();
    float x = 10, y = m.firstRowY;
    if (dataSource_->showLeftImage()) {
        const kit::Rect frame = getLeftImageViewRect();
        addLeftImageView(frame);
        if (dataSource_->canBeOrder() == 0) addFullOrderLabelWithFrame(frame);
        x = ViewHelper::getRightX(frame) + 10;
        y += m.pictureShift;
    }
    y = addNameRow(x, y);
    y = addSecondRow(x, y + m.gap);
    addThirdRow(x, y + m.gap);
    addStampImage();
}

void HotelCellView::addLeftImageView(const kit::Rect& frame) {
    leftImageBgView_ = FindViewHelper::addBgViewOfFrame(frame, shared_from_this());
    leftImageView_ = std::make_shared<kit::ImageView>(frame);
    addSubview(leftImageView_);
    setImageWithAnimation(false);
}

void HotelCellView::setImageWithAnimation(bool animated) {
    if (!leftImageView_) return;
    if (animated) setImageWithCurveEaseInAnimation(*leftImageView_, dataSource_->image());
    else leftImageView_->image = dataSource_->image();
}

void HotelCellView::addFullOrderLabelWithFrame(const kit::Rect& frame) {
    auto label = sizedLabel("订满", kit::Font::system(13), kit::Color::whiteColor());
    const float h = label->frame().size.height;
    const kit::Rect strip(frame.origin.x, ViewHelper::getBottomY(frame) - h, frame.size.width, h);
    auto background = std::make_shared<kit::ImageView>(strip);
    if (auto image = Context::current().image("fullOrderBgImage")) background->image = image->stretchable(2, 2);
    background->setAlpha(0.75f);
    addSubview(background);
    label->setFrame(strip);
    label->textAlignment = kit::TextAlignment::Center;
    addSubview(label);
}

float HotelCellView::addNameRow(float x, float y) {
    const float width = Context::current().screenWidth();
    float nameX = x;
    if (auto key = dataSource_->aPoiImageName()) {
        if (auto image = Context::current().image(*key)) {
            auto mark = std::make_shared<kit::ImageView>(image);
            mark->setFrame(kit::Rect(x, y, image->size().width, image->size().height));
            addSubview(mark);
            nameX = x + image->size().width + 10;
        }
    }
    auto name = sizedLabel(dataSource_->name().value_or(""), kit::Font::boldSystem(16),
                           skinColor(&SkinConfigManage::titleFontColor, kit::Color::black()));
    const float maxWidth = std::floor(width - nameX - 20.0f * getTagCount() - 10);
    const float nameWidth = std::max(0.0f, std::min(name->frame().size.width, maxWidth));
    name->setFrame(kit::Rect(nameX, y, nameWidth, 17));
    addSubview(name);
    float tagX = nameX + nameWidth;
    for (int tag : dataSource_->dynamicTagArray()) {
        auto key = getTagImage(tag);
        auto image = key ? Context::current().image(*key) : nullptr;
        if (!image) continue;
        tagX += 6;
        auto icon = std::make_shared<kit::ImageView>(image);
        icon->setFrame(kit::Rect(tagX, y, image->size().width, image->size().height));
        addSubview(icon);
        tagX += image->size().width;
    }
    return y + 17;
}

float HotelCellView::addSecondRow(float x, float y) {
    const float width = Context::current().screenWidth();
    auto hot = FindViewHelper::getHotLevelImageWithHot(dataSource_->hot(), kit::Point{x, y});
    float hotHeight = 0, afterHot = x;
    if (hot) {
        addSubview(hot);
        hotHeight = hot->frame().size.height;
        afterHot = ViewHelper::getRightX(hot->frame());
    }
    float distanceWidth = 9;
    auto distance = dataSource_->distance();
    if (showDistance_ && distance) {
        const kit::Rect area(width - 100, y, 91, 16);
        const std::string landmark = Context::current().text("dibiao");
        size_t at = landmark.empty() ? std::string::npos : distance->find(landmark);
        std::shared_ptr<kit::View> shown;
        float shownWidth = 0;
        if (at != std::string::npos) {
            const std::string rest = distance->substr(at + landmark.size());
            shown = ViewGenerator::getDistanceAddressView(
                &rest, area, skinColor(&SkinConfigManage::contentFontColor, kit::Color::gray()));
            if (shown) shownWidth = shown->frame().size.width;
        } else {
            auto label = sizedLabel(*distance, kit::Font::system(13),
                                    skinColor(&SkinConfigManage::searchResultTipTextColor, kit::Color::gray()));
            shownWidth = std::min(label->frame().size.width, area.size.width);
            label->setFrame(area);
            label->textAlignment = kit::TextAlignment::Right;
            shown = label;
        }
        if (shown) addSubview(shown);
        distanceWidth = shownWidth + 9;
    }
    if (auto type = dataSource_->poiTypeDescription()) {
        const float typeX = afterHot + 10;
        float room = width - distanceWidth - 10 - typeX;
        auto dish = dataSource_->dishImage();
        if (dish) room -= dish->size().width + 5;
        auto label = sizedLabel(*type, kit::Font::boldSystem(14),
                                skinColor(&SkinConfigManage::contentFontColor, kit::Color::gray()));
        const float typeWidth = std::max(0.0f, std::min(label->frame().size.width, room));
        label->setFrame(kit::Rect(typeX, y, typeWidth, 16));
        addSubview(label);
        if (dish) {
            auto icon = std::make_shared<kit::ImageView>(dish);
            icon->setFrame(kit::Rect(typeX + typeWidth + 5, y, dish->size().width, dish->size().height));
            addSubview(icon);
        }
    }
    return y + std::max(hotHeight, 16.0f);
}

void HotelCellView::addThirdRow(float x, float y) {
    const float width = Context::current().screenWidth();
    float priceWidth = 10;
    if (auto price = dataSource_->perCapita()) {
        auto label = sizedLabel(*price, kit::Font::boldSystem(16), ViewHelper::getUIColorOfRed(253, 146, 21, 1));
        priceWidth = label->frame().size.width + 10;
        label->setFrame(kit::Rect(width - priceWidth, y - 2, priceWidth - 10, 16));
        label->textAlignment = kit::TextAlignment::Right;
        addSubview(label);
    }
    auto line = dataSource_->ruzaRadu();
    auto iconName = dataSource_->ruzaRaduImageName();
    if (!line || !iconName) return;
    auto label = sizedLabel(*line, kit::Font::system(14),
                            skinColor(&SkinConfigManage::contentFontColor, kit::Color::gray()));
    label->setFrame(kit::Rect(x, y, std::max(0.0f, std::min(label->frame().size.width, width - x - priceWidth)), 15));
    addSubview(label);
}

void HotelCellView::addStampImage() {
    const float width = Context::current().screenWidth(), height = frame().size.height;
    if (auto key = dataSource_->leftStampImageName()) {
        if (auto image = Context::current().image(*key)) {
            auto stamp = std::make_shared<kit::ImageView>(image);
            stamp->setFrame(kit::Rect(0, height - image->size().height, image->size().width, image->size().height));
            addSubview(stamp);
        }
    }
    if (auto key = dataSource_->rightStampImageName()) {
        if (auto image = Context::current().image(*key)) {
            auto stamp = std::make_shared<kit::ImageView>(image);
            stamp->setFrame(kit::Rect(width - image->size().width, 0, image->size().width, image->size().height));
            addSubview(stamp);
        }
    }
}
