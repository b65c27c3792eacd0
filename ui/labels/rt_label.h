// A multi-line label drawn from styled text in which keywords get their own font and colour.
#pragma once

#include <string>
#include <vector>

#include "kit/gfx/attributed_string.h"
#include "kit/gfx/text_layout.h"
#include "kit/ui/controls/label.h"

class RTLabel : public kit::Label {
public:
    explicit RTLabel(const kit::Rect& frame = kit::Rect()) : kit::Label(frame) {}
    std::string className() const override { return "RTLabel"; }

    // What the label draws; empty at first.
    kit::AttributedString resultAttributedString;
    void setResultAttributedString(kit::AttributedString s) { resultAttributedString = std::move(s); }

    // An empty text changes nothing; otherwise the text in the font and colour (the label's own
    // font and colour too, so it sizes to its text), keywords reset.
    void setText(const std::string& text, const kit::Font& font, kit::Color color);
    void setKeyWordText(const std::string& keyword, const kit::Font& font, kit::Color color);
    // Each keyword styled at its first occurrence after the previous styled one, ignoring case.
    void setKeyWordTextArray(const std::vector<std::string>& keywords, const kit::Font& font, kit::Color color);

    // Lines wrapped at words within the bounds; lines below the bottom are left out.
    kit::TextLayout layout(kit::TextMeasurer& measurer) const;
    bool drawsContent() const override { return true; }
    void draw(kit::GraphicsContext& context, const kit::Rect& rect) override;
};
