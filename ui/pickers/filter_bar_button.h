// The look of the scope, type and sort buttons over the place and channel lists.
#pragma once

namespace kit {
class Button;
}

// The plain and the selected background, stretched about their middle; `reverse` swaps them,
// so the button of the open picker shows the selected one at rest.
void setFilterButtonBackground(kit::Button& button, bool reverse);
// The backgrounds at rest and a black 14-point title kept 7 from the left and 14 from the right
// (the arrow of the background), cut at its tail.
void styleFilterButton(kit::Button& button);
