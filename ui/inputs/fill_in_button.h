// Pieces of a word row in the input screens: the fill-in button at its right end (a tap puts the
// row's word into the field) and the word with the typed part marked.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/table_view_cell.h"

namespace fill_in_button {

// Adds the button and the wider, invisible holder that also catches taps beside it to the cell's
// content; both carry the row as their tag.
std::array<std::shared_ptr<kit::Button>, 2> add(kit::TableViewCell& cell, float width, float rowHeight, int row);

// Returns the width of the button's picture, which the row's text leaves free.
template <class T>
float add(kit::TableViewCell& cell, float width, float rowHeight, int row, const std::shared_ptr<T>& target,
         void (T::*action)(kit::Control&)) {
    const auto buttons = add(cell, width, rowHeight, row);
    for (const auto& button : buttons) button->addTarget(target, action, kit::ControlEventTouchUpInside);
    return buttons[1]->frame().size.width;
}

// The row's word in the skin's title colour, the first place where the typed text occurs in the
// skin's content colour, cut at its end; the caller places it.
std::shared_ptr<kit::AttributedLabel> typedWordLabel(const std::string& word, const std::string& typed,
                                                     const kit::Font& font);

// The last row of a history list: its text ("clear the history") centred in the skin's colour
// for it, in a cell that does not highlight.
void styleClearHistoryRow(kit::TableViewCell& cell, const std::string& text, float fontSize);

}  // namespace fill_in_button
