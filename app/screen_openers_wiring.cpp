#include "app/screen_openers_wiring.h"

#include "ui/base/screen_openers.h"

void wireScreenOpeners(ScreenOpeners& openers) {
    (void)openers;
    // Openers of the shared map view.

    // Openers between subsystems' screens.
}
