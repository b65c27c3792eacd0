// A multi-line editable text with a placeholder; user edits run should-change -> apply -> did-change.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/gfx/font.h"
#include "kit/gfx/text_layout.h"
#include "kit/gfx/text_measurer.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/controls/text_input.h"

namespace kit {

class TextView;

class TextViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<bool> shouldBeginEditing(TextView&) { return std::nullopt; }
    virtual void didBeginEditing(TextView&) {}
    virtual std::optional<bool> shouldEndEditing(TextView&) { return std::nullopt; }
    virtual void didEndEditing(TextView&) {}
    virtual std::optional<bool> shouldChangeText(TextView&, Range, const std::string&) { return std::nullopt; }
    virtual void didChange(TextView&) {}
};

class TextView : public ScrollView, public TextInput {
public:
    static constexpr const char* kTextDidChangeNotification = "TextViewTextDidChangeNotification";
    static constexpr float kInset = 8;

    explicit TextView(const Rect& frame = Rect());
    std::string className() const override { return "TextView"; }
    std::string describe() const override;

    const std::string& text() const override { return text_; }
    void setText(const std::string& text);  // no did-change
    std::string placeholder;                // shown while the text is empty
    Font font = Font::system(17);
    Color textColor = Color::black();
    Color placeholderColor = Color::white(0.7f);
    TextAlignment textAlignment = TextAlignment::Left;
    bool editable = true;
    void setTextViewDelegate(const std::shared_ptr<TextViewDelegate>& d);
    std::weak_ptr<TextViewDelegate> textViewDelegate;

    bool isEditing() const { return editing_; }
    bool becomeFirstResponder();
    bool resignFirstResponder() override;
    Range selectedRange() const override { return selection_; }
    void setSelectedRange(Range r) override;
    void setMarkedText(const std::string& text) override;
    const std::string& markedText() const override { return marked_; }

    bool insertText(const std::string& text) override;
    bool deleteBackward() override;
    bool replace(Range range, const std::string& text) override;
    void returnKey() override { insertText("\n"); }

    // Where the insertion point stands while editing, in content space; whether it shows at this
    // moment of its blink.
    Rect caretRect() const;
    bool caretVisible() const { return editing_ && caret_.visible(); }
    // The caret position (UTF-16 units) nearest to a point in content space.
    size_t caretIndexAt(Point p) const;

    void touchesEnded(const TouchSet& touches) override;
    // A field that began editing off screen takes the keyboard as it appears.
    void didMoveToWindow() override;
    bool drawsContent() const override { return true; }
    void draw(GraphicsContext& context, const Rect& rect) override;

private:
    void updateContentSize();
    // The caret moved or the text changed: it shows steadily and scrolls into view.
    void caretMoved();
    // The caret's bar in content space, over the text as laid out with `measurer` (drawing and
    // layout may measure with different tools).
    Rect caretRectWith(TextMeasurer& measurer) const;
    Rect textBox() const;
    // The text broken into the box's lines. Sizing, the caret and drawing ask for the same layout
    // after each edit: it is made once (a long pasted text costs one layout an edit, not four).
    const TextLayout& laidOut(const std::string& shown, Color color, TextMeasurer& measurer) const;
    std::string text_;
    std::string marked_;
    Range selection_{0, 0};
    bool editing_ = false;
    Caret caret_;
    struct LaidOut {
        std::string text;
        Color color;
        Font font;
        float width = -1;
        const TextMeasurer* measurer = nullptr;
        TextLayout layout;
    };
    mutable LaidOut laidOut_;
};

}  // namespace kit
