// The first part of the place detail view: the top block and the merchant block.
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "channels/screens/merchant_info_view.h"
#include "kit/base/utf16.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/label.h"
#include "search/screens/detail/poi_detail_base_view.h"
#include "search/records/description.h"
#include "ui/labels/font_label.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"

namespace {


// Reads one colour from the current skin through a captureless getter, and falls back to black
// when no skin is loaded.
kit::Color skinColor(kit::Color (*pick)(const SkinConfigManage&)) {
    const SkinConfigManage* s = Context::current().skin().get();
    return s ? pick(*s) : kit::Color::black();
}

// True only for a present, non-empty string.
bool hasText(const std::optional<std::string>& text) { return text && !text->empty(); }

// The y of the rect's lower edge, used to stack blocks.
float bottomOf(const kit::Rect& r) { return r.origin.y + r.size.height; }

}  // namespace

// Returns nullopt when there is no description, or when no rule applies. Example: cuisines {"A"}
// with an empty star level gives "A"; adding category {"C"} gives "C". isGasStation_ is only ever
// set here, never cleared.
std::optional<std::string> PoiDetailBaseView::getVariousCharacter() {
    auto src = source();
    auto description = src ? src->descriptionDataSrouce() : nullptr;
    if (!description) return std::nullopt;
    // Each rule that applies replaces the text chosen so far: the last one wins.
    std::optional<std::string> text;
    if (!description->cuisines.empty()) text = description->cuisines.front();
    if (hasText(description->starLevel)) text = description->starLevel;
    if (!description->category.empty()) text = description->category.front();
    if (hasText(description->hospitalLevel)) text = description->hospitalLevel;
    if (hasText(description->stateAuthentication)) text = description->stateAuthentication;
    if (hasText(description->gasStationBrand)) {
        text = description->gasStationBrand;
        isGasStation_ = true;
    }
    return text;
}

// The merchant block is added, kBlockGap below the top block, only when the merchant has address
// or phone text. Returns the frame of the lowest block added, so later content can stack under it.
kit::Rect PoiDetailBaseView::addInitView() {
    kit::Rect rect = addTopInfoView();
    auto src = source();
    auto merchant = src ? src->merchantInfoDataSource() : nullptr;
    if (merchant && (hasText(merchant->addressText()) || hasText(merchant->telText())))
        rect = addMerchantInfoViewWithY(bottomOf(rect) + kBlockGap);
    return rect;
}

// Wraps the name with unlimited lines within 12-point margins and sizes the frame to the measured
// height. Returns that height, not the bottom edge, and needs topView_ to exist.
float PoiDetailBaseView::addPoiNameLabelWithY(float y) {
    auto src = source();
    auto label = kit::make<kit::Label>(kit::Rect{12, y, screenWidth() - 24, 0});
    label->font = kit::Font::boldSystem(16);
    label->textColor = skinColor([](const SkinConfigManage& s) { return s.titleFontColor(); });
    label->numberOfLines = 0;
    label->text = src ? src->name() : "";
    kit::Size fit = label->sizeThatFits({screenWidth() - 24, 0});
    label->setFrame({12, y, screenWidth() - 24, fit.height});
    topView_->addSubview(label);
    return fit.height;
}

// An empty rect means there is no star image; addTopInfoView checks for that. Otherwise the image
// is shown at its natural size at x 12.
kit::Rect PoiDetailBaseView::addPoiScoreImageWithY(float y) {
    auto src = source();
    auto description = src ? src->descriptionDataSrouce() : nullptr;
    auto image = description ? description->starImage() : nullptr;
    if (!image) return {};
    auto view = kit::make<kit::ImageView>(image);
    view->setFrame({12, y, image->size().width, image->size().height});
    topView_->addSubview(view);
    return view->frame();
}

// Two layouts. When the distance text contains the marker, the part after the marker goes into a
// generated view that spans from the star's x to 8 points from the screen's right edge. Otherwise
// a bold, right-aligned label ends 12 points from the right edge, top-aligned with the star.
// Returns an empty rect when the distance is hidden, has no text, or the generator returns no
// view.
kit::Rect PoiDetailBaseView::addDistanceLabelWithRect(const kit::Rect& star) {
    auto src = source();
    if (!src || !src->shouldShowDistance()) return {};
    auto distance = src->distance();
    if (!hasText(distance)) return {};
    kit::Color color = skinColor([](const SkinConfigManage& s) { return s.contentFontColor(); });
    std::string marker = AuxiliaryFunc::languageText("dibiao");
    // An empty marker would match at position 0, so it is ruled out and the plain label is used.
    if (size_t at = distance->find(marker); !marker.empty() && at != std::string::npos) {
        std::string after = distance->substr(at + marker.size());
        kit::Rect frame{star.origin.x, star.origin.y, screenWidth() - star.origin.x - 8, star.size.height};
        auto view = ViewGenerator::getDistanceAddressView(&after, frame, color);
        if (!view) return {};
        topView_->addSubview(view);
        return view->frame();
    }
    auto label = kit::make<kit::Label>();
    label->font = kit::Font::boldSystem(13);
    label->textColor = color;
    label->textAlignment = kit::TextAlignment::Right;
    label->text = *distance;
    label->sizeToFit();
    kit::Size size = label->frame().size;
    label->setFrame({screenWidth() - 12 - size.width, star.origin.y, size.width, size.height});
    topView_->addSubview(label);
    return label->frame();
}

// Builds a new topView_ on each call and lays it out top to bottom: the name at y 10, then the
// star row, the distance at its right, the category between them, and an optional price row. The
// block's height is then set to the final y. scrollView_ must already exist.
kit::Rect PoiDetailBaseView::addTopInfoView() {
    topView_ = kit::make<kit::View>(kit::Rect{0, 0, screenWidth(), 0});
    topView_->backgroundColor = kit::Color::whiteColor();
    float n = addPoiNameLabelWithY(10);
    kit::Rect star = addPoiScoreImageWithY(n + 15);
    // Without a star, a zero-size rect at x 0 keeps the row's y, so the distance and the category
    // still line up (the category then starts at x 8).
    if (star.size.width == 0 && star.size.height == 0) star = {0, n + 15, 0, 0};
    kit::Rect distance = addDistanceLabelWithRect(star);
    // The category ends at the distance's left edge, or at the screen edge when there is no
    // distance. Example: a star spanning 12..82 gives x 90; with the distance at 300 the width is
    // 210. A limit at or before x gives width 0.
    float limit = distance.size.width > 0 || distance.size.height > 0 ? distance.origin.x : screenWidth();
    float x = star.origin.x + star.size.width + 8;
    auto category = kit::make<kit::Label>(kit::Rect{x, star.origin.y, limit > x ? limit - x : 0, star.size.height});
    category->font = kit::Font::system(13);
    category->textColor = skinColor([](const SkinConfigManage& s) { return s.contentFontColor(); });
    if (variousCharacter_) category->text = *variousCharacter_;
    topView_->addSubview(category);
    // Example: a name 20 high puts the star row at 35; a star 14 high then gives y 35 + 14 + 8 =
    // 57.
    float y = n + 15 + star.size.height + 8;
    // The rating row goes first. Per capita is left-aligned only when there is no rating row;
    // otherwise it is right-aligned on the same row. A dashed line is drawn 5 points above the
    // row, and y advances by the rating height if present, else by the per-capita height, plus 1.
    // With neither, y ends 1 point above where it was before the row.
    if (showPriceField()) {
        y += 5;
        float rowY = y;
        float r = addFontLabelWithY(rowY);
        float p = addPercapitaLabelWithY(rowY, r == 0);
        if (r + p > 0) {
            ViewHelper::addImageToView(*topView_, rowY - 5, "xuXianImage");
            y = rowY + 1 + (r != 0 ? r : p);
        } else {
            y = rowY - 6;
        }
    }
    kit::Rect f = topView_->frame();
    f.size.height = y;
    topView_->setFrame(f);
    // These are created before addStampImage, which only assigns images and frames to them.
    leftSmallStampImageView_ = kit::make<kit::ImageView>();
    rightSmallStampImageView_ = kit::make<kit::ImageView>();
    addStampImage();
    // Added after the height is final, so the sawtooth attaches to the real bottom edge.
    ViewHelper::addSawtoothHLineImageViewToBottom(*topView_);
    scrollView_->addSubview(topView_);
    return topView_->frame();
}

// Appends each non-empty rating in a fixed order as the key's language text, two spaces, the value
// and four spaces. Returns the fixed row height of 20, or 0 with nothing added when no rating has
// text.
float PoiDetailBaseView::addFontLabelWithY(float y) {
    auto src = source();
    auto description = src ? src->descriptionDataSrouce() : nullptr;
    if (!description) return 0;
    auto label = kit::make<FontLabel>(skinColor([](const SkinConfigManage& s) { return s.boldContentFontColor(); }),
                                      skinColor([](const SkinConfigManage& s) { return s.filterCellViewBgColor(); }));
    label->font = kit::Font::system(13);
    const std::pair<const char*, const std::optional<std::string>*> fields[] = {
        {"chanPinPingJia", &description->chanPinPingJia}, {"taste", &description->taste},
        {"fuWuPingJia", &description->fuWuPingJia},       {"environment", &description->environment},
        {"guanYingXiaoGuo", &description->guanYingXiaoGuo}, {"fuWuPinZhi", &description->fuWuPinZhi},
        {"jiaGePingJia", &description->jiaGePingJia},     {"medicalStandards", &description->medicalStandards},
    };
    bool any = false;
    for (const auto& [key, value] : fields) {
        if (!hasText(*value)) continue;
        // The offset is taken before appending, and is measured in UTF-16 units rather than bytes
        // because the text may hold non-ASCII characters.
        size_t start = kit::utf16Length(label->text);
        std::string text = label->text + AuxiliaryFunc::languageText(key) + "  " + **value + "    ";
        label->addUILabelText(text, &**value, start);
        any = true;
    }
    if (!any) return 0;
    label->setFrame({12, y, screenWidth() - 24, 20});
    topView_->addSubview(label);
    return 20;
}

// A per-capita value below 1 (missing, zero or negative) returns 0 and adds no label. Otherwise
// the label sits at x 12 or ends 12 points from the right edge, and its height is returned.
float PoiDetailBaseView::addPercapitaLabelWithY(float y, bool textLeftAlignment) {
    auto src = source();
    auto description = src ? src->descriptionDataSrouce() : nullptr;
    int perCapita = description ? description->perCapita : 0;
    if (perCapita < 1) return 0;
    auto label = kit::make<kit::Label>();
    label->text = std::to_string(perCapita) + AuxiliaryFunc::languageText("yuan");
    label->font = kit::Font::boldSystem(15);
    label->textColor = skinColor([](const SkinConfigManage& s) { return s.perCapitaColor(); });
    label->sizeToFit();
    kit::Size size = label->frame().size;
    if (textLeftAlignment) {
        label->textAlignment = kit::TextAlignment::Left;
        label->setFrame({12, y, size.width, size.height});
    } else {
        label->textAlignment = kit::TextAlignment::Right;
        label->setFrame({screenWidth() - size.width - 12, y, size.width, size.height});
    }
    topView_->addSubview(label);
    return size.height;
}

// Wraps a MerchantInfoView, inset 3 points at the sides and 4 at the top, in a bordered block. The
// block's height is the merchant view's height right after construction plus 6. The block is kept
// in merchantBorderView_.
kit::Rect PoiDetailBaseView::addMerchantInfoViewWithY(float y) {
    auto block = getBorderViewWithY(y);
    auto src = source();
    auto merchant = kit::make<MerchantInfoView>(kit::Rect{3, 4, block->frame().size.width - 6, 0},
                                                src ? src->merchantInfoDataSource() : nullptr, delegate_, false);
    kit::Rect f = block->frame();
    f.size.height = merchant->frame().size.height + 6;
    block->setFrame(f);
    block->addSubview(merchant);
    scrollView_->addSubview(block);
    merchantBorderView_ = block;
    return block->frame();
}
