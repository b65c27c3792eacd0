#include "kit/ui/controls/text_input.h"

#include "kit/ui/base/window.h"

#include <algorithm>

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
