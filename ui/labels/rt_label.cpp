#include "ui/labels/rt_label.h"

#include "kit/base/utf16.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/pango_text_measurer.h"

void RTLabel::setText(const std::string& value, const kit::Font& f, kit::Color color) {
    if (value.empty()) return;
    text = value;
    // The label's own font and colour are the text's: sizing the label measures in them.
    font = f;
    textColor = color;
    resultAttributedString = kit::AttributedString(value, f, color);
    setNeedsDisplay();
}

void RTLabel::setKeyWordText(const std::string& keyword, const kit::Font& f, kit::Color color) {
    setKeyWordTextArray({keyword}, f, color);
}

void RTLabel::setKeyWordTextArray(const std::vector<std::string>& keywords, const kit::Font& f, kit::Color color) {
    std::vector<kit::Range> found;
    size_t from = 0;
    for (const std::string& keyword : keywords) {
        kit::Range match = kit::utf16FindCaseInsensitive(text, keyword, from);
        if (!match.found()) continue;
        found.push_back(match);
        from = match.location + match.length;
    }
    // The styled text may be shorter than the label's text: ranges past its end are clamped.
    size_t length = resultAttributedString.length();
    for (kit::Range r : found) {
        if (r.location >= length) continue;
        r.length = std::min(r.length, length - r.location);
        resultAttributedString.setColor(r, color);
        resultAttributedString.setFont(r, f);
    }
    setNeedsDisplay();
}

kit::TextLayout RTLabel::layout(kit::TextMeasurer& measurer) const {
    kit::TextLayoutOptions options;
    options.maxWidth = bounds().size.width;
    options.maxHeight = bounds().size.height;
    options.lineBreak = kit::LineBreakMode::WordWrap;
    return kit::TextLayout::make(resultAttributedString, font, textColor, measurer, options);
}

void RTLabel::draw(kit::GraphicsContext& context, const kit::Rect&) {
    if (text.empty()) return;
    kit::TextLayout drawn = layout(kit::PangoTextMeasurer::shared());
    // Only whole lines that fit the bounds are drawn.
    while (!drawn.lines.empty() && drawn.lines.back().y + drawn.lines.back().height > bounds().size.height + 0.5f)
        drawn.lines.pop_back();
    context.drawTextLayout(drawn, {{0, 0}, bounds().size});
}
