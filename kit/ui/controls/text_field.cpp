#include "kit/ui/controls/text_field.h"

#include <algorithm>

#include "kit/gfx/graphics_context.h"
#include "kit/gfx/pango_text_measurer.h"
#include "kit/gfx/text_layout.h"
#include "kit/runloop/notification_center.h"
#include "kit/ui/base/window.h"

namespace kit {

namespace {
constexpr float kBorderInset = 7;
constexpr float kClearButtonSize = 19;
}  // namespace

TextField::TextField(const Rect& frame) : Control(frame) {}

std::string TextField::describe() const {
    std::string s = "\"" + displayText() + "\"";
    if (text_.empty() && !placeholder.empty()) s += " placeholder=\"" + placeholder + "\"";
    if (editing_) s += " editing";
    if (!enabled()) s += " disabled";
    return s;
}

void TextField::setText(const std::string& text) {
    text_ = text;
    selection_ = Range{utf16Length(text_), 0};
    caret_.restart();
    setNeedsDisplay();
}

std::string TextField::displayText() const {
    if (!secureTextEntry) return text_;
    std::string dots;
    for (size_t i = 0, n = utf16Length(text_); i < n; ++i) dots += "\u2022";
    return dots;
}

void TextField::setSelectedRange(Range r) {
    selection_ = clampRange(text_, r);
    caret_.restart();
    setNeedsDisplay();
}

void TextField::setMarkedText(const std::string& text) {
    marked_ = text;
    caret_.restart();
    setNeedsDisplay();
}

void TextField::setLeftView(std::shared_ptr<View> v, TextFieldViewMode mode) {
    if (leftView_) leftView_->removeFromSuperview();
    leftView_ = std::move(v);
    leftViewMode = mode;
    if (leftView_) addSubview(leftView_);
    layoutSubviews();
}

void TextField::setRightView(std::shared_ptr<View> v, TextFieldViewMode mode) {
    if (rightView_) rightView_->removeFromSuperview();
    rightView_ = std::move(v);
    rightViewMode = mode;
    if (rightView_) addSubview(rightView_);
    layoutSubviews();
}

bool TextField::shows(TextFieldViewMode mode) const {
    switch (mode) {
        case TextFieldViewMode::Never: return false;
        case TextFieldViewMode::Always: return true;
        case TextFieldViewMode::WhileEditing: return editing_;
        case TextFieldViewMode::UnlessEditing: return !editing_;
    }
    return false;
}

Rect TextField::leftViewRect(const Rect& b) const {
    if (!leftView_) return Rect();
    Size s = leftView_->bounds().size;
    return Rect(b.minX(), b.minY() + (b.size.height - s.height) / 2, s.width, s.height);
}

Rect TextField::rightViewRect(const Rect& b) const {
    if (!rightView_) return Rect();
    Size s = rightView_->bounds().size;
    return Rect(b.maxX() - s.width, b.minY() + (b.size.height - s.height) / 2, s.width, s.height);
}

Rect TextField::clearButtonRect(const Rect& b) const {
    return Rect(b.maxX() - kClearButtonSize - 5, b.minY() + (b.size.height - kClearButtonSize) / 2, kClearButtonSize,
                kClearButtonSize);
}

Rect TextField::textRect(const Rect& b) const {
    float left = b.minX(), right = b.maxX();
    if (borderStyle != TextBorderStyle::None) left += kBorderInset, right -= kBorderInset;
    if (leftView_ && shows(leftViewMode)) left = std::max(left, leftViewRect(b).maxX());
    if (rightView_ && shows(rightViewMode)) right = std::min(right, rightViewRect(b).minX());
    else if (shows(clearButtonMode) && !text_.empty()) right = std::min(right, clearButtonRect(b).minX());
    return Rect(left, b.minY(), std::max(0.0f, right - left), b.size.height);
}

Rect TextField::editingRect(const Rect& b) const { return textRect(b); }

Rect TextField::placeholderRect(const Rect& b) const { return textRect(b); }

void TextField::layoutSubviews() {
    Rect b = bounds();
    if (leftView_) {
        leftView_->hidden = !shows(leftViewMode);
        leftView_->setFrame(leftViewRect(b));
    }
    if (rightView_) {
        rightView_->hidden = !shows(rightViewMode);
        rightView_->setFrame(rightViewRect(b));
    }
}

bool TextField::becomeFirstResponder() {
    // Already editing, perhaps begun off screen: the window is told (again).
    if (editing_) return takeFirstResponder(*this);
    if (!enabled()) return false;
    auto keep = weak_from_this().lock();
    if (auto d = delegate.lock())
        if (d->shouldBeginEditing(*this) == false) return false;
    if (!takeFirstResponder(*this)) return false;
    editing_ = true;
    if (clearsOnBeginEditing) setText("");
    selection_ = Range{utf16Length(text_), 0};
    caret_.start(*this);
    layoutSubviews();
    if (auto d = delegate.lock()) d->didBeginEditing(*this);
    sendActions(ControlEventEditingDidBegin);
    return true;
}

bool TextField::resignFirstResponder() {
    if (!editing_) return true;
    auto keep = weak_from_this().lock();
    if (auto d = delegate.lock())
        if (d->shouldEndEditing(*this) == false) return false;
    editing_ = false;
    marked_.clear();
    caret_.stop();
    scrollX_ = 0;
    setNeedsDisplay();
    dropFirstResponder(*this);
    layoutSubviews();
    if (auto d = delegate.lock()) d->didEndEditing(*this);
    sendActions(ControlEventEditingDidEnd);
    return true;
}

void TextField::userChanged() {
    caret_.restart();
    setNeedsDisplay();
    sendActions(ControlEventEditingChanged);
    NotificationCenter::defaultCenter().post(kTextDidChangeNotification,
                                             Value(std::static_pointer_cast<View>(shared_from_this())));
}

bool TextField::replace(Range range, const std::string& replacement) {
    auto keep = weak_from_this().lock();
    Range r = clampRange(text_, range);
    if (auto d = delegate.lock())
        if (d->shouldChangeCharacters(*this, r, replacement) == false) return false;
    size_t caret = applyEdit(text_, r, replacement);
    selection_ = Range{caret, 0};
    userChanged();
    return true;
}

bool TextField::insertText(const std::string& t) { return replace(selection_, t); }

bool TextField::deleteBackward() {
    Range r = selection_.length > 0 ? selection_ : characterBefore(text_, selection_.location);
    if (r.length == 0) return false;
    return replace(r, "");
}

void TextField::returnKey() {
    auto keep = weak_from_this().lock();
    bool ok = true;
    if (auto d = delegate.lock()) ok = d->shouldReturn(*this).value_or(true);
    if (!ok) return;
    // As on the platform: a field with an action for the end-on-exit event gives up the keyboard.
    bool exits = hasActions(ControlEventEditingDidEndOnExit);
    sendActions(ControlEventEditingDidEndOnExit);
    if (exits) resignFirstResponder();
}

bool TextField::clearText() {
    auto keep = weak_from_this().lock();
    if (auto d = delegate.lock())
        if (d->shouldClear(*this) == false) return false;
    if (text_.empty()) return true;
    text_.clear();
    selection_ = Range{0, 0};
    userChanged();
    return true;
}

void TextField::didMoveToWindow() {
    Control::didMoveToWindow();
    if (!window() || !editing_) return;
    // A view that began editing off screen takes the keyboard as it appears.
    takeFirstResponder(*this);
    // A screen shown again with the view still editing shows the caret again. Off the window it
    // stops at its next blink: a view taken off and put back at once keeps its rhythm.
    if (!caret_.blinking()) caret_.start(*this);
}

void TextField::touchesEnded(const TouchSet& touches) {
    bool tracking = isTracking();
    Control::touchesEnded(touches);
    if (!tracking || !isTouchInside() || touches.empty()) return;
    Point p = touches.front().locationIn(this);
    if (editing_ && shows(clearButtonMode) && !text_.empty() && clearButtonRect(bounds()).contains(p)) {
        clearText();
        return;
    }
    if (editing_ && marked_.empty()) setSelectedRange(Range{caretIndexAt(p), 0});
    becomeFirstResponder();
}

void TextField::draw(GraphicsContext& ctx, const Rect& b) {
    auto bg = enabled() ? background : (disabledBackground ? disabledBackground : background);
    if (bg) ctx.drawImage(*bg, b);
    if (borderStyle == TextBorderStyle::RoundedRect) {
        ctx.setFillColor(Color::whiteColor());
        ctx.beginPath();
        ctx.addRoundedRect(b.insetBy(0.5f, 0.5f), 5);
        ctx.fillPath();
        ctx.setStrokeColor(Color::white(0.75f));
        ctx.beginPath();
        ctx.addRoundedRect(b.insetBy(0.5f, 0.5f), 5);
        ctx.strokePath();
    } else if (borderStyle == TextBorderStyle::Line || borderStyle == TextBorderStyle::Bezel) {
        ctx.setStrokeColor(Color::white(0.5f));
        ctx.strokeRect(b.insetBy(0.5f, 0.5f));
    }
    // A composition in progress shows where the caret is, in place of the placeholder.
    bool empty = text_.empty() && marked_.empty();
    if (editing_) {
        EditedLine edited = editedLine();
        ctx.save();
        ctx.clipToRect(edited.box);
        if (!edited.shown.empty()) {
            // One line as long as the text; the field shows the part around the caret.
            TextLayoutOptions options;
            options.lines = 1;
            TextLayout layout = TextLayout::make(edited.shown, font, empty ? placeholderColor : textColor,
                                                 PangoTextMeasurer::shared(), options);
            ctx.drawTextLayout(layout, Rect(edited.textX, edited.line.minY(), layout.size.width, edited.line.height()),
                               TextAlignment::Left);
        }
        caret_.draw(ctx, Rect(edited.caretX, edited.line.minY(), Caret::kWidth, edited.line.height()));
        ctx.restore();
        return;
    }
    const std::string shown = empty ? placeholder : displayText();
    if (shown.empty()) return;
    Rect box = empty ? placeholderRect(b) : textRect(b);
    // Vertically centred, one line.
    float lineHeight = font.size * 1.2f;
    Rect line(box.minX(), box.minY() + (box.size.height - lineHeight) / 2, box.size.width, lineHeight);
    ctx.save();
    ctx.clipToRect(box);
    ctx.drawText(shown, line, font, empty ? placeholderColor : textColor, textAlignment, 1, LineBreakMode::Clip);
    ctx.restore();
}

TextField::EditedLine TextField::editedLine() const {
    EditedLine e;
    const Rect b = bounds();
    const bool empty = text_.empty() && marked_.empty();
    e.shown = empty ? placeholder : textWithMarkedText(*this, displayText());
    e.box = empty ? placeholderRect(b) : editingRect(b);
    const float lineHeight = font.size * 1.2f;
    e.line = Rect(e.box.minX(), e.box.minY() + (e.box.size.height - lineHeight) / 2, e.box.size.width, lineHeight);
    TextMeasurer& m = PangoTextMeasurer::shared();
    // The caret follows the composition, which stands where the selection was.
    std::string shownText = empty ? std::string() : e.shown;
    size_t caretUnits = clampRange(displayText(), selection_).location + utf16Length(marked_);
    float caret = m.width(std::string_view(shownText).substr(0, utf16ByteOffset(shownText, caretUnits)), font);
    float width = empty ? 0 : m.width(shownText, font);
    const float room = e.box.size.width - Caret::kWidth;
    auto aligned = [&](float w, float boxWidth) {
        if (textAlignment == TextAlignment::Center) return (boxWidth - w) / 2;
        if (textAlignment == TextAlignment::Right) return boxWidth - w;
        return 0.0f;
    };
    if (width <= room) {
        scrollX_ = 0;
        // The placeholder keeps its own place; the caret stands where typing begins.
        e.textX = e.box.minX() + (empty ? aligned(m.width(e.shown, font), e.box.size.width) : aligned(width, room));
        e.caretX = e.box.minX() + aligned(width, room) + caret;
        return e;
    }
    // Wider than the field: move the text just enough to keep the caret inside.
    if (caret - scrollX_ > room) scrollX_ = caret - room;
    if (caret < scrollX_) scrollX_ = caret;
    scrollX_ = std::clamp(scrollX_, 0.0f, width - room);
    e.textX = e.box.minX() - scrollX_;
    e.caretX = e.textX + caret;
    return e;
}

Rect TextField::caretRect() const {
    if (!editing_) return Rect();
    EditedLine e = editedLine();
    return Rect(e.caretX, e.line.minY(), Caret::kWidth, e.line.height());
}

size_t TextField::caretIndexAt(Point p) const {
    const std::string shown = displayText();
    if (!editing_ || shown.empty()) return 0;
    EditedLine e = editedLine();
    TextMeasurer& m = PangoTextMeasurer::shared();
    // Character by character: the nearest gap between two characters takes the caret.
    const float x = p.x - e.textX;
    float at = 0;
    size_t units = 0;
    for (size_t i = 0; i < shown.size();) {
        auto c = decodeUtf8(shown, i);
        float w = m.width(std::string_view(shown).substr(i, c.bytes), font);
        if (x < at + w / 2) break;
        at += w;
        units += c.codePoint > 0xFFFF ? 2 : 1;
        i += c.bytes;
    }
    // Secure fields show a bullet for each unit of the text.
    return clampRange(text_, Range{units, 0}).location;
}

}  // namespace kit
