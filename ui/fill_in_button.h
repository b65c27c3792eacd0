// The fill-in button at the right end of a word row: a tap puts the row's word into the field.
#pragma once

#include <array>
#include <memory>

#include "kit/ui/button.h"
#include "kit/ui/table_view_cell.h"

namespace fill_in_button {

// Adds the button and the wider, invisible holder that also catches taps beside it to the cell's
// content; both carry the row as their tag.
std::array<std::shared_ptr<kit::Button>, 2> add(kit::TableViewCell& cell, float width, float rowHeight, int row);

template <class T>
void add(kit::TableViewCell& cell, float width, float rowHeight, int row, const std::shared_ptr<T>& target,
         void (T::*action)(kit::Control&)) {
    for (const auto& button : add(cell, width, rowHeight, row))
        button->addTarget(target, action, kit::ControlEventTouchUpInside);
}

}  // namespace fill_in_button
