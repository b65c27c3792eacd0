#include "kit/gfx/text_layout.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "kit/base/utf16.h"

namespace kit {
namespace {

constexpr float kFitSlack = 0.01f;  // float sums of advances must not push a fitting line over
constexpr size_t kMeasuredWhole = 64;  // characters measured in one go however wide they are

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that must not begin a line, and punctuation that must not end one.
bool closesLine(char32_t c) {
    switch (c) {
        case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF1A: case 0xFF1B:
        case 0xFF1F: case 0xFF01: case 0xFF09: case 0x300B: case 0x300D: case 0x300F:
        case 0x3011: case 0x3009: case 0x201D: case 0x2019: case 0x2026:
        case ',': case '.': case ':': case ';': case '?': case '!': case ')':
            return true;
        default:
            return false;
    }
}
bool opensLine(char32_t c) {
    switch (c) {
        case 0xFF08: case 0x300A: case 0x300C: case 0x300E: case 0x3010: case 0x3008:
        case 0x201C: case 0x2018: case '(':
            return true;
        default:
            return false;
    }
}

struct Cluster {
    size_t begin, end;
    char32_t cp;
};

class Builder {
public:
    Builder(std::string_view text, std::vector<TextStyleRun>& runs, TextMeasurer& measurer,
            const TextLayoutOptions& options)
        : text_(text), runs_(runs), m_(measurer), o_(options) {}

    TextLayout build();

private:
    struct Span {
        size_t begin, end, paragraphEnd;
    };

    size_t runAt(size_t byte) const;
    float widthOf(size_t b, size_t e);
    float boundedWidth(size_t from, size_t to, float room);
    void breakParagraph(size_t pb, size_t pe, std::vector<Span>& out);
    TextLayoutLine makeLine(size_t b, size_t e, bool ellipsis);
    TextLayoutLine makeLine(size_t b, size_t e, size_t cut, size_t resume);
    TextLayoutLine truncatedLine(size_t b, size_t pe);
    bool wraps() const { return o_.maxWidth > 0; }

    std::string_view text_;
    std::vector<TextStyleRun>& runs_;
    TextMeasurer& m_;
    const TextLayoutOptions& o_;
    std::vector<Cluster> clusters_;  // of the paragraph being broken
    size_t paragraphEnd_ = 0;
    size_t spanLimit_ = SIZE_MAX;  // lines worth breaking: one past the line limit
};

size_t Builder::runAt(size_t byte) const {
    for (size_t i = 0; i < runs_.size(); ++i) {
        if (byte < runs_[i].end) return i;
    }
    return runs_.empty() ? 0 : runs_.size() - 1;
}

float Builder::widthOf(size_t b, size_t e) {
    float w = 0;
    for (const TextStyleRun& run : runs_) {
        size_t rb = std::max(b, run.begin), re = std::min(e, run.end);
        if (rb < re) w += m_.width(text_.substr(rb, re - rb), run.font);
    }
    return w;
}

// Width of clusters [from, to), exact while it may fit `room`. A long run is summed character by
// character and given up once it is plainly too wide, so a long word costs its length once, not
// once per line it fills.
float Builder::boundedWidth(size_t from, size_t to, float room) {
    auto byteAt = [&](size_t k) { return k < clusters_.size() ? clusters_[k].begin : paragraphEnd_; };
    if (to - from <= kMeasuredWhole) return widthOf(byteAt(from), byteAt(to));
    // Kerning and shaping never halve a text's advance: past twice the room it cannot fit.
    const float giveUp = 2 * std::max(room, 0.0f) + 1;
    float sum = 0;
    for (size_t k = from; k < to; ++k) {
        sum += widthOf(byteAt(k), byteAt(k + 1));
        if (sum > giveUp) return sum;
    }
    return widthOf(byteAt(from), byteAt(to));
}

void Builder::breakParagraph(size_t pb, size_t pe, std::vector<Span>& out) {
    if (!wraps() || pb == pe) {
        out.push_back({pb, pe, pe});
        return;
    }
    clusters_.clear();
    paragraphEnd_ = pe;
    for (size_t i = pb; i < pe;) {
        auto c = decodeUtf8(text_, i);
        clusters_.push_back({i, i + c.bytes, c.codePoint});
        i += c.bytes;
    }
    const size_t n = clusters_.size();
    if (boundedWidth(0, n, o_.maxWidth) <= o_.maxWidth + kFitSlack) {
        out.push_back({pb, pe, pe});
        return;
    }
    const bool anyChar = o_.lineBreak == LineBreakMode::CharWrap;
    auto breakBefore = [&](size_t k) {
        if (k == 0 || k >= n) return k >= n;
        char32_t prev = clusters_[k - 1].cp, next = clusters_[k].cp;
        if (isSpace(next)) return false;
        if (anyChar || isSpace(prev)) return true;
        return (isCjk(prev) || isCjk(next)) && !closesLine(next) && !opensLine(prev);
    };
    auto byteAt = [&](size_t k) { return k < n ? clusters_[k].begin : pe; };
    auto trimSpaces = [&](size_t from, size_t to) {
        while (to > from && isSpace(clusters_[to - 1].cp)) --to;
        return to;
    };
    // The segment (a word with the spaces after it) last found: a word broken over many lines is
    // scanned once, not again from each line's start.
    size_t segFrom = n, segTo = n, segTrimmed = n;
    auto segmentAt = [&](size_t k, size_t& segEnd, size_t& trimmed) {
        if (k < segFrom || k >= segTo) {
            segFrom = k;
            segTo = k + 1;
            while (segTo < n && !breakBefore(segTo)) ++segTo;
            segTrimmed = trimSpaces(k, segTo);
        }
        segEnd = segTo;
        trimmed = std::max(k, segTrimmed);
    };

    size_t start = 0;
    // Lines past the first one left out are never shown; a long text in a short label stops here.
    while (start < n && out.size() <= spanLimit_) {
        float acc = 0;
        size_t k = start, lineEnd = n;
        std::vector<size_t> ends;  // segment ends taken onto this line
        for (;;) {
            size_t segEnd, trimmed;
            segmentAt(k, segEnd, trimmed);
            const float room = o_.maxWidth + kFitSlack - acc;
            float trimmedWidth = boundedWidth(k, trimmed, room);
            if (trimmedWidth <= room) {
                acc += trimmedWidth + widthOf(byteAt(trimmed), byteAt(segEnd));
                k = segEnd;
                ends.push_back(k);
                if (k >= n) break;
                continue;
            }
            if (k > start) {
                lineEnd = k;
                break;
            }
            // One word wider than the line: it breaks between characters, at least one per line.
            size_t j = k + 1;
            float w = widthOf(byteAt(k), byteAt(j));
            while (j < trimmed) {
                float next = w + widthOf(byteAt(j), byteAt(j + 1));
                if (next > o_.maxWidth + kFitSlack) break;
                w = next;
                ++j;
            }
            lineEnd = j;
            break;
        }
        // Summed advances can differ from the line measured whole (kerning, scripted widths):
        // the whole line decides, giving back words while it is too wide.
        while (ends.size() > 1 && ends.back() == lineEnd &&
               widthOf(byteAt(start), byteAt(trimSpaces(start, lineEnd))) > o_.maxWidth + kFitSlack) {
            ends.pop_back();
            lineEnd = ends.back();
        }
        out.push_back({byteAt(start), byteAt(trimSpaces(start, lineEnd)), pe});
        start = lineEnd;
    }
}

TextLayoutLine Builder::makeLine(size_t b, size_t e, bool ellipsis) {
    return makeLine(b, e, ellipsis ? e : std::string_view::npos, e);
}

// Source bytes [b, cut) and [resume, e) with an ellipsis between them when cut is not npos.
TextLayoutLine Builder::makeLine(size_t b, size_t e, size_t cut, size_t resume) {
    TextLayoutLine line;
    line.begin = b;
    line.end = e;
    float x = 0;
    auto addPiece = [&](std::string s, size_t run) {
        float w = m_.width(s, runs_[run].font);
        line.pieces.push_back({std::move(s), run, x, w});
        x += w;
    };
    auto addSource = [&](size_t from, size_t to) {
        for (size_t i = 0; i < runs_.size(); ++i) {
            size_t rb = std::max(from, runs_[i].begin), re = std::min(to, runs_[i].end);
            if (rb < re) addPiece(std::string(text_.substr(rb, re - rb)), i);
        }
    };
    if (cut == std::string_view::npos) {
        addSource(b, e);
    } else {
        addSource(b, cut);
        addPiece(std::string(kEllipsis), runAt(cut > b ? cut - 1 : std::min(resume, e)));
        addSource(resume, e);
        line.truncated = true;
    }
    line.width = x;
    if (line.pieces.empty()) {
        const Font& f = runs_[runAt(b)].font;
        line.height = m_.lineHeight(f);
        line.ascent = m_.ascent(f);
    }
    for (const TextLayoutPiece& p : line.pieces) {
        line.height = std::max(line.height, m_.lineHeight(runs_[p.run].font));
        line.ascent = std::max(line.ascent, m_.ascent(runs_[p.run].font));
    }
    return line;
}

TextLayoutLine Builder::truncatedLine(size_t b, size_t pe) {
    // What is left of the paragraph, as character bounds, outer spaces dropped.
    std::vector<size_t> bounds{b};
    for (size_t i = b; i < pe;) {
        i += decodeUtf8(text_, i).bytes;
        bounds.push_back(i);
    }
    auto spaceAt = [&](size_t idx) { return isSpace(decodeUtf8(text_, bounds[idx]).codePoint); };
    size_t first = 0, last = bounds.size() - 1;
    while (last > first && spaceAt(last - 1)) --last;
    if (!wraps()) return makeLine(b, bounds[last], true);

    const float room = o_.maxWidth + kFitSlack;
    auto charWidth = [&](size_t idx) { return widthOf(bounds[idx], bounds[idx + 1]); };
    auto ellipsisWidth = [&](size_t near) { return m_.width(kEllipsis, runs_[runAt(near)].font); };
    const LineBreakMode mode = o_.lineBreak;

    if (mode == LineBreakMode::TruncateHead) {
        while (first < last && spaceAt(first)) ++first;
        size_t from = last;
        float w = 0;
        while (from > first && w + charWidth(from - 1) + ellipsisWidth(bounds[from - 1]) <= room) {
            w += charWidth(from - 1);
            --from;
        }
        while (from < last && widthOf(bounds[from], bounds[last]) + ellipsisWidth(bounds[from]) > room) ++from;
        while (from < last && spaceAt(from)) ++from;
        return makeLine(bounds[from], bounds[last], bounds[from], bounds[from]);
    }
    if (mode == LineBreakMode::TruncateMiddle) {
        // Characters are taken from the front and the back in turn while they fit.
        size_t head = first, tail = last;
        float w = 0;
        bool front = true, frontFull = false, backFull = false;
        while (head < tail && !(frontFull && backFull)) {
            size_t idx = front ? head : tail - 1;
            float next = w + charWidth(idx) + ellipsisWidth(bounds[first]);
            if ((front ? frontFull : backFull) || next > room) {
                (front ? frontFull : backFull) = true;
            } else {
                w += charWidth(idx);
                front ? ++head : --tail;
            }
            front = !front;
        }
        size_t cutEnd = head;
        while (cutEnd > first && spaceAt(cutEnd - 1)) --cutEnd;
        size_t resume = tail;
        while (resume < last && spaceAt(resume)) ++resume;
        return makeLine(b, bounds[last], bounds[cutEnd], bounds[resume]);
    }

    // Tail: grow by single advances, then confirm with whole measurements (kerning may differ).
    size_t fit = 0;
    float w = 0;
    while (fit < last) {
        float next = w + charWidth(fit);
        if (next + ellipsisWidth(bounds[fit]) > room) break;
        w = next;
        ++fit;
    }
    while (fit > 0 && widthOf(b, bounds[fit]) + ellipsisWidth(bounds[fit - 1]) > room) --fit;
    while (fit > 0 && spaceAt(fit - 1)) --fit;
    return makeLine(b, bounds[fit], true);
}

TextLayout Builder::build() {
    TextLayout layout;
    if (text_.empty() || runs_.empty()) return layout;

    std::vector<Span> spans;
    if (o_.lines > 0) spanLimit_ = static_cast<size_t>(o_.lines);
    for (size_t pb = 0;;) {
        size_t nl = text_.find('\n', pb);
        size_t pe = nl == std::string_view::npos ? text_.size() : nl;
        size_t shown = pe > pb && text_[pe - 1] == '\r' ? pe - 1 : pe;
        breakParagraph(pb, shown, spans);
        if (nl == std::string_view::npos || spans.size() > spanLimit_) break;
        pb = nl + 1;
    }

    size_t allowed = o_.lines > 0 ? static_cast<size_t>(o_.lines) : spans.size();
    float y = 0;
    for (size_t i = 0; i < spans.size() && i < allowed; ++i) {
        TextLayoutLine line = makeLine(spans[i].begin, spans[i].end, false);
        if (o_.maxHeight > 0 && i > 0 && y + line.height > o_.maxHeight + kFitSlack) {
            allowed = i;
            break;
        }
        line.y = y;
        y += line.height;
        layout.lines.push_back(std::move(line));
    }
    if (layout.lines.size() < spans.size()) {
        layout.truncated = true;
        bool truncating = o_.lineBreak == LineBreakMode::TruncateTail ||
                          o_.lineBreak == LineBreakMode::TruncateHead ||
                          o_.lineBreak == LineBreakMode::TruncateMiddle;
        if (truncating) {
            const Span& last = spans[layout.lines.size() - 1];
            float lastY = layout.lines.back().y;
            layout.lines.back() = truncatedLine(last.begin, last.paragraphEnd);
            layout.lines.back().y = lastY;
        }
    }
    for (const TextLayoutLine& line : layout.lines) {
        layout.size.width = std::max(layout.size.width, line.width);
        layout.size.height = line.y + line.height;
    }
    layout.runs = std::move(runs_);
    return layout;
}

std::vector<TextStyleRun> normalised(std::string_view text, std::vector<TextStyleRun> runs) {
    std::vector<TextStyleRun> out;
    std::sort(runs.begin(), runs.end(),
              [](const TextStyleRun& a, const TextStyleRun& b) { return a.begin < b.begin; });
    size_t covered = 0;
    for (TextStyleRun& run : runs) {
        run.end = std::min(run.end, text.size());
        if (run.end <= covered) continue;
        run.begin = std::max(run.begin, covered);
        if (run.begin > covered) {
            // A gap keeps the style before it (or this run's style at the very start).
            TextStyleRun gap = out.empty() ? run : out.back();
            gap.begin = covered;
            gap.end = run.begin;
            out.push_back(gap);
        }
        covered = run.end;
        out.push_back(std::move(run));
    }
    if (!out.empty() && covered < text.size()) out.back().end = text.size();
    return out;
}

}  // namespace

std::string TextLayoutLine::text() const {
    std::string s;
    for (const TextLayoutPiece& p : pieces) s += p.text;
    return s;
}

TextLayout TextLayout::make(std::string_view text, const Font& font, Color color,
                            TextMeasurer& measurer, const TextLayoutOptions& options) {
    return make(text, {TextStyleRun{0, text.size(), font, color}}, measurer, options);
}

TextLayout TextLayout::make(const AttributedString& text, const Font& defaultFont,
                            Color defaultColor, TextMeasurer& measurer,
                            const TextLayoutOptions& options) {
    return make(text.text(), text.styleRuns(defaultFont, defaultColor), measurer, options);
}

TextLayout TextLayout::make(std::string_view text, std::vector<TextStyleRun> runs,
                            TextMeasurer& measurer, const TextLayoutOptions& options) {
    std::vector<TextStyleRun> clean = normalised(text, std::move(runs));
    return Builder(text, clean, measurer, options).build();
}

std::vector<std::string> TextLayout::lineTexts() const {
    std::vector<std::string> out;
    for (const TextLayoutLine& line : lines) out.push_back(line.text());
    return out;
}

float TextLayout::lineX(const TextLayoutLine& line, float boxWidth, TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Center: return (boxWidth - line.width) / 2;
        case TextAlignment::Right: return boxWidth - line.width;
        case TextAlignment::Left: break;
    }
    return 0;
}

}  // namespace kit
