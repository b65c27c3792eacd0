#include "kit/ui/controls/text_view.h"

#include <algorithm>

#include "kit/gfx/graphics_context.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/gfx/text_layout.h"
#include "kit/runloop/notification_center.h"
#include "kit/ui/base/application.h"
#include "kit/ui/base/window.h"

namespace kit {

TextView::TextView(const Rect& frame) : ScrollView(frame) {
    backgroundColor = Color::whiteColor();
    alwaysBounceVertical = true;
}

std::string TextView::describe() const {
    std::string s = "\"" + text_ + "\"";
    if (text_.empty() && !placeholder.empty()) s += " placeholder=\"" + placeholder + "\"";
    if (editing_) s += " editing";
    return s;
}

void TextView::setTextViewDelegate(const std::shared_ptr<TextViewDelegate>& d) {
    textViewDelegate = d;
    delegate = d;
}

void TextView::setText(const std::string& text) {
    text_ = text;
    selection_ = Range{utf16Length(text_), 0};
    updateContentSize();
    if (editing_) caretMoved();
    setNeedsDisplay();
}

void TextView::updateContentSize() {
    Size s = text_.empty() ? Size{} : laidOut(text_, textColor, Application::shared().textMeasurer()).size;
    setContentSize(Size{bounds().size.width, s.height + 2 * kInset});
}

bool TextView::becomeFirstResponder() {
    // Already editing, perhaps begun off screen: the window is told (again).
    if (editing_) return takeFirstResponder(*this);
    if (!editable) return false;
    auto keep = weak_from_this().lock();
    if (auto d = textViewDelegate.lock())
        if (d->shouldBeginEditing(*this) == false) return false;
    if (!takeFirstResponder(*this)) return false;
    editing_ = true;
    selection_ = Range{utf16Length(text_), 0};
    caret_.start(*this);
    caretMoved();
    if (auto d = textViewDelegate.lock()) d->didBeginEditing(*this);
    return true;
}

bool TextView::resignFirstResponder() {
    if (!editing_) return true;
    auto keep = weak_from_this().lock();
    if (auto d = textViewDelegate.lock())
        if (d->shouldEndEditing(*this) == false) return false;
    editing_ = false;
    marked_.clear();
    caret_.stop();
    setNeedsDisplay();
    dropFirstResponder(*this);
    if (auto d = textViewDelegate.lock()) d->didEndEditing(*this);
    return true;
}

bool TextView::replace(Range range, const std::string& replacement) {
    if (!editable) return false;
    auto keep = weak_from_this().lock();
    Range r = clampRange(text_, range);
    if (auto d = textViewDelegate.lock())
        if (d->shouldChangeText(*this, r, replacement) == false) return false;
    selection_ = Range{applyEdit(text_, r, replacement), 0};
    updateContentSize();
    caretMoved();
    setNeedsDisplay();
    if (auto d = textViewDelegate.lock()) d->didChange(*this);
    NotificationCenter::defaultCenter().post(kTextDidChangeNotification,
                                             Value(std::static_pointer_cast<View>(shared_from_this())));
    return true;
}

bool TextView::insertText(const std::string& t) { return replace(selection_, t); }

bool TextView::deleteBackward() {
    Range r = selection_.length > 0 ? selection_ : characterBefore(text_, selection_.location);
    if (r.length == 0) return false;
    return replace(r, "");
}

void TextView::didMoveToWindow() {
    ScrollView::didMoveToWindow();
    if (!window() || !editing_) return;
    // A view that began editing off screen takes the keyboard as it appears.
    takeFirstResponder(*this);
    // A screen shown again with the view still editing shows the caret again. Off the window it
    // stops at its next blink: a view taken off and put back at once keeps its rhythm.
    if (!caret_.blinking()) caret_.start(*this);
}

void TextView::touchesEnded(const TouchSet& touches) {
    if (touches.empty()) return;
    Point p = touches.front().locationIn(this);
    if (!pointInside(p)) return;
    if (editing_ && marked_.empty()) setSelectedRange(Range{caretIndexAt(p), 0});
    becomeFirstResponder();
}

void TextView::setSelectedRange(Range r) {
    selection_ = clampRange(text_, r);
    if (editing_) caretMoved();
    setNeedsDisplay();
}

void TextView::setMarkedText(const std::string& text) {
    marked_ = text;
    if (editing_) caretMoved();
    setNeedsDisplay();
}

Rect TextView::textBox() const { return Rect(kInset, kInset, bounds().size.width - 2 * kInset, contentSize().height); }

const TextLayout& TextView::laidOut(const std::string& shown, Color color, TextMeasurer& measurer) const {
    const float width = bounds().size.width - 2 * kInset;
    LaidOut& c = laidOut_;
    if (c.width != width || c.measurer != &measurer || !(c.font == font) || !(c.color == color) || c.text != shown) {
        TextLayoutOptions options;
        options.maxWidth = width;
        options.lineBreak = LineBreakMode::WordWrap;
        c.layout = TextLayout::make(shown, font, color, measurer, options);
        c.text = shown;
        c.color = color;
        c.font = font;
        c.width = width;
        c.measurer = &measurer;
    }
    return c.layout;
}

void TextView::caretMoved() {
    caret_.restart();
    // With the inset around it, so the line typed on is never flush with the edge.
    Rect caret = caretRectWith(Application::shared().textMeasurer());
    scrollRectToVisible(caret.insetBy(0, -kInset), false);
}

Rect TextView::caretRect() const { return editing_ ? caretRectWith(PangoTextMeasurer::shared()) : Rect(); }

namespace {

// The bar before the byte `at` of the laid-out text, or at the start of an empty one.
Rect caretIn(const TextLayout& layout, std::string_view text, size_t at, const Rect& box, const Font& font,
             TextAlignment alignment, TextMeasurer& m) {
    if (layout.lines.empty())
        return Rect(box.minX() + TextLayout::lineX(TextLayoutLine{}, box.width(), alignment), box.minY(),
                    Caret::kWidth, m.lineHeight(font));
    // The last line starting at or before the caret holds it.
    size_t index = 0;
    while (index + 1 < layout.lines.size() && layout.lines[index + 1].begin <= at) ++index;
    const TextLayoutLine& line = layout.lines[index];
    size_t end = std::clamp(at, line.begin, line.end);
    float x = box.minX() + TextLayout::lineX(line, box.width(), alignment) +
              m.width(text.substr(line.begin, end - line.begin), font);
    x = std::min(x, box.maxX() - Caret::kWidth);
    return Rect(x, box.minY() + line.y, Caret::kWidth, line.height);
}

}  // namespace

Rect TextView::caretRectWith(TextMeasurer& m) const {
    const Rect box = textBox();
    const std::string shown = marked_.empty() && text_.empty() ? std::string() : textWithMarkedText(*this, text_);
    const TextLayout& layout = laidOut(shown, textColor, m);
    size_t at = utf16ByteOffset(shown, clampRange(text_, selection_).location + utf16Length(marked_));
    return caretIn(layout, shown, at, box, font, textAlignment, m);
}

size_t TextView::caretIndexAt(Point p) const {
    if (text_.empty()) return 0;
    const Rect box = textBox();
    TextMeasurer& m = PangoTextMeasurer::shared();
    const TextLayout& layout = laidOut(text_, textColor, m);
    if (layout.lines.empty()) return 0;
    // The line under the point (the first or last beyond them), then the nearest gap on it.
    size_t index = 0;
    while (index + 1 < layout.lines.size() && p.y >= box.minY() + layout.lines[index + 1].y) ++index;
    const TextLayoutLine& line = layout.lines[index];
    const float x = p.x - box.minX() - TextLayout::lineX(line, box.width(), textAlignment);
    float at = 0;
    size_t byte = line.begin;
    while (byte < line.end) {
        auto c = decodeUtf8(text_, byte);
        float w = m.width(std::string_view(text_).substr(byte, c.bytes), font);
        if (x < at + w / 2) break;
        at += w;
        byte += c.bytes;
    }
    return utf16UnitIndex(text_, byte);
}

void TextView::draw(GraphicsContext& ctx, const Rect&) {
    const Rect box = textBox();
    bool empty = text_.empty() && marked_.empty();
    const std::string shown = empty ? placeholder : textWithMarkedText(*this, text_);
    if (!shown.empty())
        ctx.drawTextLayout(laidOut(shown, empty ? placeholderColor : textColor, PangoTextMeasurer::shared()), box,
                           textAlignment);
    if (caretVisible()) caret_.draw(ctx, caretRect());
}

}  // namespace kit
