// The file descriptor of a window's display connection, apart so that no X11 macro reaches
// other files.
#pragma once

struct SDL_Window;

namespace kit {

// The connection the window's events arrive on (X11), or -1 where it cannot be watched.
int displayConnectionFd(SDL_Window* window);

}  // namespace kit
