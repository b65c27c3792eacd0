// What the keyboard talks to: the first responder that takes typed text.
#pragma once

#include <memory>
#include <string>

#include "kit/base/geometry.h"
#include "kit/base/utf16.h"

namespace kit {

class View;
class Timer;
class GraphicsContext;

class TextInput {
public:
    virtual ~TextInput() = default;
    // Each runs the owner's should-change question, then applies the edit, then reports it.
    virtual bool insertText(const std::string& text) = 0;
    virtual bool deleteBackward() = 0;
    virtual bool replace(Range range, const std::string& text) = 0;
    virtual void returnKey() = 0;
    virtual bool resignFirstResponder() = 0;

    // What the caret keys move over: the text and its selection (UTF-16 units).
    virtual const std::string& text() const = 0;
    virtual Range selectedRange() const = 0;
    virtual void setSelectedRange(Range range) = 0;
    // An input method's composition, shown at the caret until it is committed as typed text
    // (insertText) or dropped (empty text). Not part of the text.
    virtual void setMarkedText(const std::string& text) = 0;
    virtual const std::string& markedText() const = 0;
};

enum class CaretMove { Left, Right, Home, End };

// Moves the caret one character or to an end; a selection collapses to its side first.
void moveCaret(TextInput& input, CaretMove move);
// Deletes the selection, or the character after the caret (the Delete key).
bool deleteForward(TextInput& input);
// The text as shown while editing: the marked text sits at the caret.
std::string textWithMarkedText(const TextInput& input, const std::string& shownText);

// The insertion point of an editing field: shown half a second, hidden half a second, on the run
// loop's clock. Each edit or caret move shows it again for a full half second, so it stands still
// while someone types. It ticks only while its view edits on a window: an idle screen with no
// field editing has nothing to redraw.
class Caret {
public:
    static constexpr double kBlinkSeconds = 0.5;
    static constexpr float kWidth = 2;

    Caret() = default;
    Caret(const Caret&) = delete;
    Caret& operator=(const Caret&) = delete;
    ~Caret();

    // Starts blinking for the view (shown at once); nothing when the view is on no window.
    void start(View& view);
    void stop();
    // An edit or a caret move: shown now, the next blink a full half second away.
    void restart();
    bool blinking() const;
    bool visible() const { return visible_; }
    // The bar at `rect`, while shown.
    void draw(GraphicsContext& context, const Rect& rect) const;

private:
    std::shared_ptr<Timer> timer_;
    bool visible_ = false;
};

// Makes `input` its window's first responder once the one before it has given up editing;
// false when that one refused. Without a window there is nothing to take.
bool takeFirstResponder(View& input);
// The window forgets `input` as its first responder, if it is.
void dropFirstResponder(View& input);

// The edit of a text: the range (UTF-16 units, clamped to the text, widened to whole
// characters) replaced by new text. Returns the new caret, in units.
size_t applyEdit(std::string& text, Range range, const std::string& replacement);
// Clamps a range to the text and to whole characters.
Range clampRange(const std::string& text, Range range);
// The range of the character before the caret (empty at the start).
Range characterBefore(const std::string& text, size_t caret);
// The range of the character after the caret (empty at the end).
Range characterAfter(const std::string& text, size_t caret);

}  // namespace kit
