/*
 * Asks SDL for the window's system info and returns the X11 connection's descriptor; -1 for no
 * window, a failed query or another subsystem.
 */
#include "kit/window/display_connection.h"

#include "kit/window/sdl_library.h"

namespace kit {

int displayConnectionFd(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !sdl().GetWindowWMInfo(window, &info)) return -1;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11 && info.info.x11.display) return ConnectionNumber(info.info.x11.display);
#endif
    return -1;
}

}  // namespace kit
