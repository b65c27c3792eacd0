#include "kit/ui/controls/text_view.h"

#include "kit/gfx/graphics_context.h"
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
    setNeedsDisplay();
}

void TextView::updateContentSize() {
    float width = bounds().size.width - 2 * kInset;
    Size s = text_.empty() ? Size{} : Application::shared().textMeasurer().measure(text_, font, width, 0, LineBreakMode::WordWrap);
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
    if (auto d = textViewDelegate.lock()) d->didBeginEditing(*this);
    return true;
}

void TextView::didMoveToWindow() {
    if (editing_ && window()) takeFirstResponder(*this);
}

bool TextView::resignFirstResponder() {
    if (!editing_) return true;
    auto keep = weak_from_this().lock();
    if (auto d = textViewDelegate.lock())
        if (d->shouldEndEditing(*this) == false) return false;
    editing_ = false;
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

void TextView::touchesEnded(const TouchSet& touches) {
    if (!touches.empty() && pointInside(touches.front().locationIn(this))) becomeFirstResponder();
}

void TextView::setSelectedRange(Range r) {
    selection_ = clampRange(text_, r);
    setNeedsDisplay();
}

void TextView::setMarkedText(const std::string& text) {
    marked_ = text;
    setNeedsDisplay();
}

void TextView::draw(GraphicsContext& ctx, const Rect&) {
    Rect box(kInset, kInset, bounds().size.width - 2 * kInset, contentSize().height);
    bool empty = text_.empty() && marked_.empty();
    const std::string shown = empty ? placeholder : textWithMarkedText(*this, text_);
    if (shown.empty()) return;
    ctx.drawText(shown, box, font, empty ? placeholderColor : textColor, textAlignment, 0, LineBreakMode::WordWrap);
}

}  // namespace kit
