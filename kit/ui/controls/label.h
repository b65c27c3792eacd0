// A read-only text: font, colour, alignment, lines and truncation, sized through the text measurer.
#pragma once

#include <string>

#include "kit/gfx/font.h"
#include "kit/gfx/attributed_string.h"
#include "kit/gfx/text_layout.h"
#include "kit/gfx/text_measurer.h"
#include "kit/ui/base/view.h"

namespace kit {

class Label : public View {
public:
    explicit Label(const Rect& frame = Rect());
    std::string className() const override { return "Label"; }
    std::string describe() const override;

    std::string text;
    Font font = Font::system(17);
    Color textColor = Color::black();
    Color highlightedTextColor = Color::whiteColor();
    bool highlighted = false;
    TextAlignment textAlignment = TextAlignment::Left;
    int numberOfLines = 1;  // 0: any number
    LineBreakMode lineBreakMode = LineBreakMode::TruncateTail;
    Color shadowColor = Color::clear();
    Size shadowOffset{0, -1};
    bool enabled = true;

    // One line: the natural width of the text. Several lines: wrapped within the given width.
    Size sizeThatFits(Size size) const override;
    // Where the text is drawn: centred vertically in the bounds, as tall as its lines.
    Rect textRect() const;
};

// A label over styled text (fonts and colours over UTF-16 ranges); unstyled parts take the
// label's font and colour.
class AttributedLabel : public Label {
public:
    explicit AttributedLabel(const Rect& frame = Rect()) : Label(frame) {}
    std::string className() const override { return "AttributedLabel"; }
    const AttributedString& attributedText() const { return attributed_; }
    void setAttributedText(AttributedString s);
    // The layout the label shows, with the given measurer, within its width.
    TextLayout layout(TextMeasurer& measurer, float maxWidth, float maxHeight = 0) const;
    Size sizeThatFits(Size size) const override;

private:
    AttributedString attributed_;
};

}  // namespace kit
