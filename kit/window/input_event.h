// What a person does at a desktop window, in the window's points: the mouse, the wheel, keys,
// typed and composed text. The desktop window makes these from its events; WindowInput turns
// them into touches and edits.
#pragma once

#include <string>
#include <utility>

#include "kit/base/geometry.h"

namespace kit {

enum class InputKey { Backspace, Delete, Left, Right, Up, Down, Home, End, Return, Escape };

struct InputEvent {
    enum class Kind {
        ButtonDown,   // the left button went down at `point`
        Motion,       // the pointer moved to `point` (with or without the button)
        ButtonUp,     // the left button came up at `point`
        Wheel,        // `wheel` notches at `point`: positive away from the person
        Key,          // `key` pressed
        Text,         // `text` typed (or committed by an input method, or pasted)
        Composition,  // an input method's composition so far (empty: it ended)
    };
    Kind kind = Kind::Motion;
    Point point;
    bool ctrl = false;  // Ctrl held (on a button press: rotate instead of drag)
    float wheel = 0;
    InputKey key = InputKey::Return;
    std::string text;

    static InputEvent button(Kind kind, Point point, bool ctrl = false) {
        InputEvent e;
        e.kind = kind;
        e.point = point;
        e.ctrl = ctrl;
        return e;
    }
    static InputEvent scroll(Point point, float notches) {
        InputEvent e;
        e.kind = Kind::Wheel;
        e.point = point;
        e.wheel = notches;
        return e;
    }
    static InputEvent press(InputKey key) {
        InputEvent e;
        e.kind = Kind::Key;
        e.key = key;
        return e;
    }
    static InputEvent typed(std::string text, Kind kind = Kind::Text) {
        InputEvent e;
        e.kind = kind;
        e.text = std::move(text);
        return e;
    }
};

}  // namespace kit
