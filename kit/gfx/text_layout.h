// Line breaking and truncation of styled text, shared by measuring and drawing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/base/geometry.h"
#include "kit/gfx/attributed_string.h"
#include "kit/gfx/font.h"
#include "kit/gfx/text_measurer.h"

namespace kit {

struct TextLayoutOptions {
    float maxWidth = 0;   // 0: unbounded, one line per paragraph
    float maxHeight = 0;  // 0: unbounded; otherwise as many whole lines as fit, at least one
    int lines = 0;        // 0: any number
    LineBreakMode lineBreak = LineBreakMode::WordWrap;
};

// Characters of one style placed on a line; an ellipsis is a piece of its own.
struct TextLayoutPiece {
    std::string text;
    size_t run = 0;  // index into TextLayout::runs
    float x = 0;
    float width = 0;
};

struct TextLayoutLine {
    size_t begin = 0, end = 0;  // bytes of the source shown on the line, ellipsis not counted
    std::vector<TextLayoutPiece> pieces;
    float y = 0;       // top of the line
    float width = 0;
    float height = 0;
    float ascent = 0;  // from the top to the baseline
    bool truncated = false;

    std::string text() const;
};

class TextLayout {
public:
    std::vector<TextStyleRun> runs;
    std::vector<TextLayoutLine> lines;
    Size size;               // widest line by the sum of line heights
    bool truncated = false;  // text was left out (lines or height ran out)

    static TextLayout make(std::string_view text, const Font& font, Color color,
                           TextMeasurer& measurer, const TextLayoutOptions& options);
    static TextLayout make(const AttributedString& text, const Font& defaultFont,
                           Color defaultColor, TextMeasurer& measurer,
                           const TextLayoutOptions& options);
    // Runs are byte ranges of the text; gaps take the style of the run before them.
    static TextLayout make(std::string_view text, std::vector<TextStyleRun> runs,
                           TextMeasurer& measurer, const TextLayoutOptions& options);

    std::vector<std::string> lineTexts() const;
    // Left edge of a line within a box of the given width.
    static float lineX(const TextLayoutLine& line, float boxWidth, TextAlignment alignment);
};

inline constexpr std::string_view kEllipsis = "\u2026";

}  // namespace kit
