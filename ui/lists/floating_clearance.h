// Room at the end of a list for a button that floats over the list's lower part (the order
// button of a deal list, the menu button of a place): without it the last row stays under the
// button however far the list is scrolled.
#pragma once

#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/containers/table_view.h"

namespace FloatingClearance {

constexpr float kGap = 8;

// How far the list's content must be able to scroll past its end so that its last row ends kGap
// above the floating view's top; freeTail is what the content already leaves empty after its
// last row. Both views are placed, in any common window or ancestor.
float clearance(const kit::View& list, const kit::View& floating, float freeTail = 0);

// A plain scroll view: its bottom inset grows to the clearance.
void keepEndClear(kit::ScrollView& list, const kit::View& floating, float freeTail = 0);

// A table: a footer of the clearance's height (a table that pulls for more pages sets its own
// insets, so the room goes into the content).
void keepEndClear(kit::TableView& list, const kit::View& floating);

}  // namespace FloatingClearance
