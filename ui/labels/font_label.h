// A one-line label whose recorded keyword ranges show in a second colour.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/base/utf16.h"
#include "kit/gfx/attributed_string.h"
#include "kit/ui/controls/label.h"

class FontLabel : public kit::Label {
public:
    FontLabel(kit::Color textColor, std::optional<kit::Color> keyColor);
    std::string className() const override { return "FontLabel"; }

    kit::Color stringColor;
    std::optional<kit::Color> keywordColor;
    // Keyword ranges in the order found, in UTF-16 units of the text at that time.
    std::vector<kit::Range> list;

    // The text becomes the label's; the keyword's first exact occurrence from the start index
    // is recorded.
    void addUILabelText(const std::string& text, const std::string* keyword, size_t startIndex);
    // The same after forgetting every recorded range.
    void setUILabelText(const std::string& text, const std::string* keyword, size_t startIndex);
    void saveKeywordRangeOfText(const std::string* keyword, size_t startIndex);
    // The text in stringColor, recorded ranges (clamped to the text) in keywordColor.
    kit::AttributedString illuminatedString(const std::string& text, const kit::Font& font) const;

    bool drawsContent() const override { return true; }
    // One line, baseline 8 points above the bottom, cut at the right edge.
    void draw(kit::GraphicsContext& context, const kit::Rect& rect) override;
};
