// Fills the context's screen openers with the screens they open: the one place that knows both
// sides of every opener.
#pragma once

struct ScreenOpeners;

void wireScreenOpeners(ScreenOpeners& openers);
// The More screen's rows (app/more_screen_openers_wiring.cpp); wireScreenOpeners calls it.
void wireMoreScreenOpeners(ScreenOpeners& openers);
