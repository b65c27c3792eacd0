#include "kit/ui/controls/label.h"

#include "kit/ui/base/application.h"

namespace kit {

Label::Label(const Rect& frame) : View(frame) { userInteractionEnabled = false; }

std::string Label::describe() const { return "\"" + text + "\""; }

Size Label::sizeThatFits(Size size) const {
    if (text.empty()) return {0, 0};
    TextMeasurer& m = Application::shared().textMeasurer();
    if (numberOfLines == 1) return m.measure(text, font, 0, 1, lineBreakMode);
    LineBreakMode wrap = lineBreakMode == LineBreakMode::CharWrap ? LineBreakMode::CharWrap : LineBreakMode::WordWrap;
    return m.measure(text, font, size.width, numberOfLines, wrap);
}

Rect Label::textRect() const {
    Rect b = bounds();
    if (text.empty()) return Rect(b.origin, Size{b.size.width, 0});
    TextMeasurer& m = Application::shared().textMeasurer();
    Size s = m.measure(text, font, b.size.width, numberOfLines, lineBreakMode);
    // Only whole lines that fit the height are shown (at least one).
    float line = m.lineHeight(font);
    if (s.height > b.size.height && line > 0) {
        int fit = std::max(1, int(b.size.height / line));
        s.height = fit * line;
    }
    return Rect(b.origin.x, b.origin.y + (b.size.height - s.height) / 2, b.size.width, s.height);
}

void AttributedLabel::setAttributedText(AttributedString s) {
    attributed_ = std::move(s);
    text = attributed_.text();
    setNeedsDisplay();
}

TextLayout AttributedLabel::layout(TextMeasurer& measurer, float maxWidth, float maxHeight) const {
    TextLayoutOptions options;
    options.maxWidth = numberOfLines == 1 ? 0 : maxWidth;
    options.maxHeight = maxHeight;
    options.lines = numberOfLines;
    options.lineBreak = numberOfLines == 1 ? lineBreakMode
                        : lineBreakMode == LineBreakMode::CharWrap ? LineBreakMode::CharWrap
                                                                   : LineBreakMode::WordWrap;
    // The label's own text wins when it was changed directly.
    if (attributed_.text() != text) return TextLayout::make(text, font, textColor, measurer, options);
    return TextLayout::make(attributed_, font, textColor, measurer, options);
}

Size AttributedLabel::sizeThatFits(Size size) const {
    if (text.empty()) return {0, 0};
    return layout(Application::shared().textMeasurer(), size.width).size;
}

}  // namespace kit
