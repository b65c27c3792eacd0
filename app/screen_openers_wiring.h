// Fills the context's screen openers with the screens they open: the one place that knows both
// sides of every opener.
#pragma once

struct ScreenOpeners;

void wireScreenOpeners(ScreenOpeners& openers);
