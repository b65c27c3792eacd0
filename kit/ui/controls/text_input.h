// What the keyboard talks to: the first responder that takes typed text.
#pragma once

#include <string>

#include "kit/base/utf16.h"

namespace kit {

class View;

class TextInput {
public:
    virtual ~TextInput() = default;
    // Each runs the owner's should-change question, then applies the edit, then reports it.
    virtual bool insertText(const std::string& text) = 0;
    virtual bool deleteBackward() = 0;
    virtual bool replace(Range range, const std::string& text) = 0;
    virtual void returnKey() = 0;
    virtual bool resignFirstResponder() = 0;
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

}  // namespace kit
