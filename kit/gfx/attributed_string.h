// Text with fonts and colours over UTF-16 ranges, for labels that highlight words.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/base/geometry.h"
#include "kit/gfx/font.h"
#include "kit/base/utf16.h"

namespace kit {

// A stretch of text in one style, as byte offsets into UTF-8 text (what layout and drawing use).
struct TextStyleRun {
    size_t begin = 0, end = 0;
    Font font;
    Color color;
};

class AttributedString {
public:
    using Range = kit::Range;

    // Attributes over a UTF-16 range; an attribute never set is empty and takes the drawer's default.
    struct Run {
        Range range;
        std::optional<Font> font;
        std::optional<Color> color;
        bool operator==(const Run&) const = default;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text);
    AttributedString(std::string text, const Font& font, Color color);

    const std::string& text() const { return text_; }
    size_t length() const { return length_; }  // in UTF-16 units

    // Replaces the text and forgets every attribute.
    void setText(std::string text);
    void append(std::string_view text, std::optional<Font> font = {}, std::optional<Color> color = {});

    // The range is clipped to the text; both ends move back to a character start, so a
    // surrogate pair is never split.
    void setFont(Range range, const Font& font);
    void setColor(Range range, Color color);

    // Runs cover the whole text in order; neighbours with equal attributes are merged.
    const std::vector<Run>& runs() const { return runs_; }
    Run attributesAt(size_t unit) const;

    std::vector<TextStyleRun> styleRuns(const Font& defaultFont, Color defaultColor) const;

private:
    template <typename Apply>
    void applyTo(Range range, Apply apply);
    size_t snap(size_t unit) const;
    void splitAt(size_t unit);
    void merge();

    std::string text_;
    size_t length_ = 0;
    std::vector<Run> runs_;
};

}  // namespace kit
