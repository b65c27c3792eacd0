/*
 * Builds a bordered image view that lists a place's description fields as rows of title, text and
 * a separator image. The constructor walks a fixed order of fields, makes a row for each present
 * one through getLabelWithTitle, stacks the rows top to bottom and sets its own height to their
 * sum. Titles come from the language table, and colors and images from the skin, both read through
 * the current Context. The list overload joins its entries and hands them to the text overload,
 * which lays out the row.
 */
#include "search/screens/detail/poi_character_field_view.h"

#include "context/context.h"
#include "context/config_manage.h"
#include "context/skin_config_manage.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/label.h"
#include "search/records/description.h"

namespace {

// The language text of the key, or nothing when the table lacks it.
std::optional<std::string> titleFor(const char* key) {
    // Without a language table the answer is nullopt, and getLabelWithTitle then gives no row for
    // that field.
    Context& context = Context::current();
    if (!context.languageConfig()) return std::nullopt;
    return context.languageConfig()->getConfigStringValueFromKey(key);
}

// With no skin the answer is nullptr, so the view gets no image.
std::shared_ptr<kit::Image> skinImage(const std::string& name) {
    Context& context = Context::current();
    return context.skin() ? context.skin()->getImage(name) : nullptr;
}

// Black is the fallback for both the title and the content color when there is no skin.
kit::Color skinColor(bool title) {
    Context& context = Context::current();
    if (!context.skin()) return kit::Color::black();
    return title ? context.skin()->titleFontColor() : context.skin()->contentFontColor();
}

}  // namespace

PoiCharacterFieldView::PoiCharacterFieldView(const std::shared_ptr<Description>& d, float viewWidth)
    : kit::ImageView(kit::Rect{0, 0, viewWidth, 0}) {
    // When the skin has no border image, the view keeps the image it was constructed with.
    if (auto border = skinImage("borderImage")) image = border->stretchable(10, 10);
    float y = 0;
    // Null rows are skipped, so an absent field leaves no gap. Each row is moved to the running y,
    // and y grows by its height: rows 60 and 40 high land at 0 and 60, and the total is 100.
    auto place = [&](const std::shared_ptr<kit::View>& row) {
        if (!row) return;
        kit::Rect f = row->frame();
        f.origin.y = y;
        row->setFrame(f);
        addSubview(row);
        y += f.size.height;
    };
    // A null description adds no rows, so the height stays 0.
    if (d) {
        place(getLabelWithTitle(titleFor("recommend"), &d->recommend));
        place(getLabelWithTitle(titleFor("fenWei"), &d->fenWei));
        // The order of this table is the order of the rows; a field whose value tests false gives
        // no row.
        const std::pair<const char*, const Description::Text*> texts[] = {
            {"customerCapacity", &d->customerCapacity}, {"serviceTime", &d->serviceTime},
            {"housePrice", &d->housePrice},             {"introduction", &d->introduction},
            {"yingYuanTeSe", &d->yingYuanTeSe},         {"huiYuanZhengCe", &d->huiYuanZhengCe},
            {"teSeZhuanKe", &d->teSeZhuanKe},           {"bestTourTime", &d->bestTourTime},
            {"tourHobby", &d->tourHobby},               {"xiaNeiJingDian", &d->xiaNeiJingDian},
            {"tuiJianJingDian", &d->tuiJianJingDian},   {"zhouBianXinXi", &d->zhouBianXinXi},
            {"gongSiZhuYe", &d->gongSiZhuYe},           {"gongSiLeiXing", &d->gongSiLeiXing},
            {"gongSiGuiMo", &d->gongSiGuiMo},           {"chanYeJianJie", &d->chanYeJianJie},
        };
        for (const auto& [key, value] : texts)
            if (*value) place(getLabelWithTitle(titleFor(key), *value));
    }
    // The width stays viewWidth; only the height is set, once all rows are placed.
    kit::Rect f = frame();
    f.size.height = y;
    setFrame(f);
}

std::shared_ptr<kit::View> PoiCharacterFieldView::getLabelWithTitle(const std::optional<std::string>& title,
                                                                    const std::vector<std::string>* list) {
    // An absent title, a null list or an empty list gives nullptr, which place() skips.
    if (!title || !list || list->empty()) return nullptr;
    std::string joined;
    // Entries are joined with single spaces, e.g. {"a", "b"} gives "a b". While the joined text is
    // still empty no space is added, so {"", "x"} gives "x".
    for (const auto& item : *list) joined += (joined.empty() ? "" : " ") + item;
    return getLabelWithTitle(title, std::optional<std::string>(joined));
}

std::shared_ptr<kit::View> PoiCharacterFieldView::getLabelWithTitle(const std::optional<std::string>& title,
                                                                    const std::optional<std::string>& text) {
    if (!title || !text) return nullptr;
    // The row width is this view's width, which the constructor has already set to viewWidth.
    float w = frame().size.width;
    auto row = kit::make<kit::View>();
    auto titleLabel = kit::make<kit::Label>();
    titleLabel->textColor = skinColor(true);
    titleLabel->font = kit::Font::boldSystem(15);
    titleLabel->text = *title;
    // The title sits 8 in from the top and both sides, and its height is whatever fits in w - 16.
    titleLabel->setFrame({8, 8, w - 16, titleLabel->sizeThatFits({w - 16, 0}).height});
    auto textLabel = kit::make<kit::Label>();
    textLabel->textColor = skinColor(false);
    textLabel->font = kit::Font::system(13);
    // Zero lines lets the text wrap to as many lines as it needs.
    textLabel->numberOfLines = 0;
    textLabel->text = *text;
    float textY = titleLabel->frame().origin.y + titleLabel->frame().size.height + 8;
    textLabel->setFrame({8, textY, w - 16, textLabel->sizeThatFits({w - 16, 0}).height});
    float textBottom = textY + textLabel->frame().size.height;
    // The separator is 1 high, 8 below the text, and spans the full width.
    auto line = kit::make<kit::ImageView>(kit::Rect{0, textBottom + 8, w, 1});
    line->image = skinImage("xuXianImage");
    row->addSubview(titleLabel);
    row->addSubview(textLabel);
    row->addSubview(line);
    // Trace: a title 18 high puts the text at 34; text 40 high ends at 74; the line sits at 82;
    // the row is 83 high.
    row->setFrame({3, 0, w, textBottom + 8 + 1});
    return row;
}
