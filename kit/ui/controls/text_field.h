// A one-line text field with the platform's delegate flow and first-responder handling.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/gfx/font.h"
#include "kit/gfx/image.h"
#include "kit/gfx/text_measurer.h"
#include "kit/ui/base/control.h"
#include "kit/ui/controls/text_input.h"

namespace kit {

class TextField;

enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
enum class KeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, EmailAddress, DecimalPad };
// Numbered as the stored return-key codes are (4 Next, 9 Done); the two web-search keys keep their places.
enum class ReturnKeyType { Default, Go, WebSearch, Join, Next, Route, Search, Send, SiteSearch, Done };

// Optional answers: std::nullopt is "not answered" and allows the step.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual std::optional<bool> shouldBeginEditing(TextField&) { return std::nullopt; }
    virtual void didBeginEditing(TextField&) {}
    virtual std::optional<bool> shouldEndEditing(TextField&) { return std::nullopt; }
    virtual void didEndEditing(TextField&) {}
    // The range is in UTF-16 units of the current text.
    virtual std::optional<bool> shouldChangeCharacters(TextField&, Range, const std::string&) { return std::nullopt; }
    virtual std::optional<bool> shouldClear(TextField&) { return std::nullopt; }
    virtual std::optional<bool> shouldReturn(TextField&) { return std::nullopt; }
};

// User edits (typing, deleting, clearing) run should-change -> apply -> editing-changed and a
// text-did-change notification; text set by code does neither.
class TextField : public Control, public TextInput {
public:
    static constexpr const char* kTextDidChangeNotification = "TextFieldTextDidChangeNotification";

    explicit TextField(const Rect& frame = Rect());
    std::string className() const override { return "TextField"; }
    std::string describe() const override;

    const std::string& text() const override { return text_; }
    void setText(const std::string& text);
    std::string placeholder;
    Font font = Font::system(17);
    Color textColor = Color::black();
    Color placeholderColor = Color::white(0.7f);
    TextAlignment textAlignment = TextAlignment::Left;
    TextBorderStyle borderStyle = TextBorderStyle::None;
    std::shared_ptr<Image> background;
    std::shared_ptr<Image> disabledBackground;
    KeyboardType keyboardType = KeyboardType::Default;
    ReturnKeyType returnKeyType = ReturnKeyType::Default;
    bool secureTextEntry = false;
    bool clearsOnBeginEditing = false;
    TextFieldViewMode clearButtonMode = TextFieldViewMode::Never;
    std::weak_ptr<TextFieldDelegate> delegate;

    void setLeftView(std::shared_ptr<View> v, TextFieldViewMode mode = TextFieldViewMode::Always);
    void setRightView(std::shared_ptr<View> v, TextFieldViewMode mode = TextFieldViewMode::Always);
    const std::shared_ptr<View>& leftView() const { return leftView_; }
    const std::shared_ptr<View>& rightView() const { return rightView_; }
    TextFieldViewMode leftViewMode = TextFieldViewMode::Never;
    TextFieldViewMode rightViewMode = TextFieldViewMode::Never;

    // Geometry hooks that screens override.
    virtual Rect textRect(const Rect& bounds) const;
    virtual Rect editingRect(const Rect& bounds) const;
    virtual Rect placeholderRect(const Rect& bounds) const;
    virtual Rect leftViewRect(const Rect& bounds) const;
    virtual Rect rightViewRect(const Rect& bounds) const;
    virtual Rect clearButtonRect(const Rect& bounds) const;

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
    void returnKey() override;
    bool clearText();  // the clear button

    // What is drawn: the text (bullets when secure), or nothing.
    std::string displayText() const;
    // Where the insertion point stands while editing, in bounds space (a text longer than the
    // field is scrolled to keep it in view); whether it shows at this moment of its blink.
    Rect caretRect() const;
    bool caretVisible() const { return editing_ && caret_.visible(); }
    // The caret position (UTF-16 units) nearest to a point in bounds space.
    size_t caretIndexAt(Point p) const;

    void layoutSubviews() override;
    void touchesEnded(const TouchSet& touches) override;
    // A field that began editing off screen takes the keyboard as it appears.
    void didMoveToWindow() override;
    bool drawsContent() const override { return true; }
    void draw(GraphicsContext& context, const Rect& rect) override;

private:
    // The edited line as drawn: its box, where the text starts and where the caret stands.
    struct EditedLine {
        std::string shown;
        Rect box, line;
        float textX = 0, caretX = 0;
    };
    EditedLine editedLine() const;
    bool shows(TextFieldViewMode mode) const;
    void userChanged();

    std::string text_;
    std::string marked_;
    Range selection_{0, 0};
    std::shared_ptr<View> leftView_, rightView_;
    bool editing_ = false;
    Caret caret_;
    mutable float scrollX_ = 0;  // how far a text wider than the field is moved left to show the caret
};

}  // namespace kit
