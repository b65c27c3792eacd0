#include "kit/gfx/text_measurer.h"

#include <cmath>

#include "kit/gfx/text_layout.h"
#include "kit/base/utf16.h"

namespace kit {

Size TextMeasurer::measure(std::string_view text, const Font& font, float maxWidth, int lines,
                           LineBreakMode lineBreak) {
    TextLayoutOptions options;
    options.maxWidth = maxWidth;
    options.lines = lines;
    options.lineBreak = lineBreak;
    return TextLayout::make(text, font, Color::black(), *this, options).size;
}

Size TextMeasurer::measureInBox(std::string_view text, const Font& font, Size box,
                                LineBreakMode lineBreak) {
    TextLayoutOptions options;
    options.maxWidth = box.width;
    options.maxHeight = box.height;
    options.lines = 0;
    options.lineBreak = lineBreak;
    return TextLayout::make(text, font, Color::black(), *this, options).size;
}

float FixedTextMeasurer::width(std::string_view text, const Font& font) {
    float ems = 0;
    for (size_t i = 0; i < text.size();) {
        auto c = decodeUtf8(text, i);
        ems += c.codePoint < 0x80 ? 0.5f : 1.0f;
        i += c.bytes;
    }
    return ems * font.size;
}

void ScriptedTextMeasurer::setWidth(const std::string& text, float width) {
    std::lock_guard lock(mutex_);
    widths_[text] = width;
}

float ScriptedTextMeasurer::width(std::string_view text, const Font& font) {
    {
        std::lock_guard lock(mutex_);
        auto it = widths_.find(text);
        if (it != widths_.end()) return it->second;
    }
    return FixedTextMeasurer::width(text, font);
}

float ScriptedTextMeasurer::lineHeight(const Font& font) {
    return lineHeight_ > 0 ? lineHeight_ : FixedTextMeasurer::lineHeight(font);
}

}  // namespace kit
