// How wide and tall text is: the interface layout asks, a deterministic one for tests, a scripted one.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "kit/base/geometry.h"
#include "kit/gfx/font.h"

namespace kit {

enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };
enum class TextAlignment { Left, Center, Right };

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;

    // Advance of the text set on one line (no wrapping; newlines are not expected), in points.
    virtual float width(std::string_view text, const Font& font) = 0;
    // Distance from the top of one line to the top of the next.
    virtual float lineHeight(const Font& font) = 0;
    // Distance from the top of a line to its baseline.
    virtual float ascent(const Font& font) = 0;

    // Size of the text laid out as a label does: lines broken at words (or characters with
    // CharWrap) within maxWidth (0 = unbounded), at most `lines` lines (0 = any number); the
    // truncating modes end the last line with an ellipsis when text is left over.
    Size measure(std::string_view text, const Font& font, float maxWidth = 0, int lines = 1,
                 LineBreakMode lineBreak = LineBreakMode::TruncateTail);
    // Measurement in a box: as many whole lines as fit the height (at least one); a height of 0
    // does not limit.
    Size measureInBox(std::string_view text, const Font& font, Size box,
                      LineBreakMode lineBreak = LineBreakMode::WordWrap);
};

// Deterministic metrics for layout tests: an ASCII character advances 0.5 em, any other character
// 1 em; a line is 1.2 em high with its baseline at 1 em.
class FixedTextMeasurer : public TextMeasurer {
public:
    float width(std::string_view text, const Font& font) override;
    float lineHeight(const Font& font) override { return font.size * 1.2f; }
    float ascent(const Font& font) override { return font.size; }
};

// Widths chosen by the test for whole strings (any font); other strings fall back to the fixed
// metrics. Line height and ascent are those of the fixed measurer unless set.
class ScriptedTextMeasurer : public FixedTextMeasurer {
public:
    void setWidth(const std::string& text, float width);
    void setLineHeight(float height) { lineHeight_ = height; }

    float width(std::string_view text, const Font& font) override;
    float lineHeight(const Font& font) override;

private:
    std::mutex mutex_;
    std::map<std::string, float, std::less<>> widths_;
    float lineHeight_ = 0;
};

}  // namespace kit
