#include "kit/ui/controls/text_input.h"

#include <algorithm>

#include "kit/gfx/graphics_context.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/base/window.h"

namespace kit {

Range clampRange(const std::string& text, Range r) {
    size_t len = utf16Length(text);
    size_t start = r.found() ? std::min(r.location, len) : len;
    size_t end = start + std::min(r.length, len - start);
    // Whole characters only: snap both ends back to a character start.
    start = utf16UnitIndex(text, utf16ByteOffset(text, start));
    size_t endByte = utf16ByteOffset(text, end);
    end = utf16UnitIndex(text, endByte);
    return Range{start, end - start};
}

size_t applyEdit(std::string& text, Range range, const std::string& replacement) {
    Range r = clampRange(text, range);
    size_t from = utf16ByteOffset(text, r.location);
    size_t to = utf16ByteOffset(text, r.end());
    text.replace(from, to - from, replacement);
    return r.location + utf16Length(replacement);
}

Range characterBefore(const std::string& text, size_t caret) {
    caret = std::min(caret, utf16Length(text));
    if (caret == 0) return Range{0, 0};
    size_t startByte = utf16ByteOffset(text, caret - 1);
    size_t start = utf16UnitIndex(text, startByte);
    return Range{start, caret - start};
}

Range characterAfter(const std::string& text, size_t caret) {
    size_t len = utf16Length(text);
    caret = std::min(caret, len);
    if (caret == len) return Range{caret, 0};
    // The next character start past the caret: one unit, or two for a surrogate pair.
    size_t next = caret + 1;
    while (next < len && utf16UnitIndex(text, utf16ByteOffset(text, next)) != next) ++next;
    return Range{caret, next - caret};
}

void moveCaret(TextInput& input, CaretMove move) {
    const std::string& text = input.text();
    Range sel = clampRange(text, input.selectedRange());
    size_t caret = sel.location;
    switch (move) {
        case CaretMove::Left:
            caret = sel.length > 0 ? sel.location : characterBefore(text, sel.location).location;
            break;
        case CaretMove::Right:
            caret = sel.length > 0 ? sel.end() : characterAfter(text, sel.location).end();
            break;
        case CaretMove::Home: caret = 0; break;
        case CaretMove::End: caret = utf16Length(text); break;
    }
    input.setSelectedRange(Range{caret, 0});
}

bool deleteForward(TextInput& input) {
    Range sel = clampRange(input.text(), input.selectedRange());
    Range r = sel.length > 0 ? sel : characterAfter(input.text(), sel.location);
    if (r.length == 0) return false;
    return input.replace(r, "");
}

std::string textWithMarkedText(const TextInput& input, const std::string& shownText) {
    const std::string& marked = input.markedText();
    if (marked.empty()) return shownText;
    Range sel = clampRange(shownText, input.selectedRange());
    std::string out = shownText;
    applyEdit(out, sel, marked);
    return out;
}

namespace {
// The system's tint, which carets and selections take.
constexpr uint32_t kCaretColor = 0x007AFF;
}  // namespace

Caret::~Caret() { stop(); }

void Caret::start(View& view) {
    stop();
    if (!view.window()) return;
    visible_ = true;
    view.setNeedsDisplay();
    timer_ = Timer::scheduleFor(view.shared_from_this(), kBlinkSeconds, true, [this](View& v, Timer&) {
        // A view taken off its window while editing stops ticking.
        if (!v.window()) {
            stop();
            return;
        }
        visible_ = !visible_;
        v.setNeedsDisplay();
    });
}

void Caret::stop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    visible_ = false;
}

void Caret::restart() {
    if (!timer_) return;
    visible_ = true;
    timer_->fireAfter(kBlinkSeconds);
}

bool Caret::blinking() const { return timer_ && timer_->isValid(); }

void Caret::draw(GraphicsContext& ctx, const Rect& rect) const {
    if (!visible_ || !blinking()) return;
    ctx.setFillColor(Color::rgb(kCaretColor));
    ctx.fillRect(rect);
}

bool takeFirstResponder(View& input) {
    Window* w = input.window();
    if (!w) return true;
    if (View* current = w->firstResponder(); current && current != &input)
        if (auto* other = dynamic_cast<TextInput*>(current); other && !other->resignFirstResponder()) return false;
    w->setFirstResponder(&input);
    return true;
}

void dropFirstResponder(View& input) {
    if (Window* w = input.window(); w && w->firstResponder() == &input) w->setFirstResponder(nullptr);
}

}  // namespace kit
