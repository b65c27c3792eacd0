#include "ui/labels/font_label.h"

#include <cmath>

#include "kit/gfx/graphics_context.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/gfx/text_layout.h"

FontLabel::FontLabel(kit::Color textColor, std::optional<kit::Color> keyColor)
    : stringColor(textColor), keywordColor(keyColor) {
    backgroundColor = kit::Color::clear();
}

void FontLabel::addUILabelText(const std::string& value, const std::string* keyword, size_t startIndex) {
    if (value != text) text = value;
    saveKeywordRangeOfText(keyword, startIndex);
    setNeedsDisplay();
}

void FontLabel::setUILabelText(const std::string& value, const std::string* keyword, size_t startIndex) {
    list.clear();
    addUILabelText(value, keyword, startIndex);
}

void FontLabel::saveKeywordRangeOfText(const std::string* keyword, size_t startIndex) {
    if (!keyword) return;
    kit::Range match = kit::utf16Find(text, *keyword, startIndex);
    if (match.found()) list.push_back(match);
}

kit::AttributedString FontLabel::illuminatedString(const std::string& value, const kit::Font& f) const {
    kit::AttributedString s(value, f, stringColor);
    if (keywordColor) {
        size_t length = s.length();
        for (kit::Range r : list) {
            if (r.location >= length) continue;
            r.length = std::min(r.length, length - r.location);
            s.setColor(r, *keywordColor);
        }
    }
    return s;
}

void FontLabel::draw(kit::GraphicsContext& context, const kit::Rect&) {
    if (text.empty()) return;
    kit::TextLayoutOptions options;  // one line, never wrapped or truncated
    options.lineBreak = kit::LineBreakMode::Clip;
    options.lines = 1;
    kit::TextLayout layout =
        kit::TextLayout::make(illuminatedString(text, font), font, stringColor, kit::PangoTextMeasurer::shared(), options);
    if (layout.lines.empty()) return;
    float baseline = std::ceil(bounds().size.height) - 8;
    context.save();
    context.clipToRect({{0, 0}, bounds().size});
    context.drawTextLayout(layout, {0, baseline - layout.lines.front().ascent, layout.size.width, layout.size.height});
    context.restore();
}
