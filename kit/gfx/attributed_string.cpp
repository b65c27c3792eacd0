#include "kit/gfx/attributed_string.h"

#include <algorithm>

namespace kit {

AttributedString::AttributedString(std::string text) { setText(std::move(text)); }

AttributedString::AttributedString(std::string text, const Font& font, Color color) {
    setText(std::move(text));
    setFont({0, length_}, font);
    setColor({0, length_}, color);
}

void AttributedString::setText(std::string text) {
    text_ = std::move(text);
    length_ = utf16Length(text_);
    runs_.clear();
    if (length_ > 0) runs_.push_back(Run{{0, length_}, {}, {}});
}

void AttributedString::append(std::string_view text, std::optional<Font> font,
                              std::optional<Color> color) {
    size_t added = utf16Length(text);
    if (added == 0) return;
    // A malformed tail of the old text may join the new bytes into a different character, so
    // lengths are recounted rather than summed.
    text_.append(text);
    size_t start = length_;
    length_ = utf16Length(text_);
    if (length_ <= start) return;
    runs_.push_back(Run{{start, length_ - start}, std::move(font), color});
    merge();
}

size_t AttributedString::snap(size_t unit) const {
    unit = std::min(unit, length_);
    return utf16UnitIndex(text_, utf16ByteOffset(text_, unit));
}

void AttributedString::splitAt(size_t unit) {
    for (size_t i = 0; i < runs_.size(); ++i) {
        Run& run = runs_[i];
        if (unit > run.range.location && unit < run.range.end()) {
            Run tail = run;
            tail.range = {unit, run.range.end() - unit};
            run.range.length = unit - run.range.location;
            runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(i) + 1, tail);
            return;
        }
    }
}

void AttributedString::merge() {
    std::vector<Run> merged;
    for (Run& run : runs_) {
        if (!merged.empty() && merged.back().font == run.font && merged.back().color == run.color) {
            merged.back().range.length += run.range.length;
        } else {
            merged.push_back(std::move(run));
        }
    }
    runs_ = std::move(merged);
}

template <typename Apply>
void AttributedString::applyTo(Range range, Apply apply) {
    if (range.location == Range::notFound || range.location >= length_) return;
    size_t begin = snap(range.location);
    size_t end = snap(range.length > length_ - range.location ? length_ : range.end());
    if (end <= begin) return;
    splitAt(begin);
    splitAt(end);
    for (Run& run : runs_) {
        if (run.range.location >= begin && run.range.end() <= end) apply(run);
    }
    merge();
}

void AttributedString::setFont(Range range, const Font& font) {
    applyTo(range, [&](Run& run) { run.font = font; });
}

void AttributedString::setColor(Range range, Color color) {
    applyTo(range, [&](Run& run) { run.color = color; });
}

AttributedString::Run AttributedString::attributesAt(size_t unit) const {
    for (const Run& run : runs_) {
        if (unit >= run.range.location && unit < run.range.end()) return run;
    }
    return Run{};
}

std::vector<TextStyleRun> AttributedString::styleRuns(const Font& defaultFont,
                                                       Color defaultColor) const {
    std::vector<TextStyleRun> out;
    out.reserve(runs_.size());
    for (const Run& run : runs_) {
        TextStyleRun style;
        style.begin = utf16ByteOffset(text_, run.range.location);
        style.end = utf16ByteOffset(text_, run.range.end());
        style.font = run.font.value_or(defaultFont);
        style.color = run.color.value_or(defaultColor);
        if (style.end > style.begin) out.push_back(std::move(style));
    }
    return out;
}

}  // namespace kit
