/*
 * Resolves, at run time and once per process, every SDL entry point the window and sounds use.
 * load() fills an SdlLibrary by name through a RuntimeLibrary and keeps the module's usable()
 * verdict and reason; loaded() holds that result for the rest of the run. loadSdl() hands out the
 * table, or null with the reason, and sdl() is the shortcut for code that runs only after a
 * successful load.
 */
#include "kit/window/sdl_library.h"

#include <cstdlib>

#include "kit/base/runtime_library.h"

namespace kit {

namespace {

constexpr const char* kSdlSoname = "libSDL2-2.0.so.0";

// The outcome of the one load: entries left unbound stay null, so the table may be used only when
// ok is set.
struct Loaded {
    SdlLibrary library;
    bool ok = false;
    std::string reason;
};

Loaded load() {
    Loaded l;
    RuntimeLibrary m(kSdlSoname);
    SdlLibrary& s = l.library;
    m.bind("SDL_SetHint", s.SetHint);
    m.bind("SDL_InitSubSystem", s.InitSubSystem);
    m.bind("SDL_QuitSubSystem", s.QuitSubSystem);
    m.bind("SDL_WasInit", s.WasInit);
    m.bind("SDL_Quit", s.Quit);
    m.bind("SDL_GetError", s.GetError);
    m.bind("SDL_free", s.free);
    m.bind("SDL_GetDisplayUsableBounds", s.GetDisplayUsableBounds);
    m.bind("SDL_CreateWindow", s.CreateWindow);
    m.bind("SDL_DestroyWindow", s.DestroyWindow);
    m.bind("SDL_GetWindowID", s.GetWindowID);
    m.bind("SDL_GetWindowSize", s.GetWindowSize);
    m.bind("SDL_SetWindowIcon", s.SetWindowIcon);
    m.bind("SDL_GetWindowWMInfo", s.GetWindowWMInfo);
    m.bind("SDL_CreateRGBSurfaceWithFormatFrom", s.CreateRGBSurfaceWithFormatFrom);
    m.bind("SDL_FreeSurface", s.FreeSurface);
    m.bind("SDL_CreateRenderer", s.CreateRenderer);
    m.bind("SDL_DestroyRenderer", s.DestroyRenderer);
    m.bind("SDL_GetRendererOutputSize", s.GetRendererOutputSize);
    m.bind("SDL_CreateTexture", s.CreateTexture);
    m.bind("SDL_DestroyTexture", s.DestroyTexture);
    m.bind("SDL_SetTextureBlendMode", s.SetTextureBlendMode);
    m.bind("SDL_LockTexture", s.LockTexture);
    m.bind("SDL_UnlockTexture", s.UnlockTexture);
    m.bind("SDL_SetRenderDrawColor", s.SetRenderDrawColor);
    m.bind("SDL_RenderClear", s.RenderClear);
    m.bind("SDL_RenderCopy", s.RenderCopy);
    m.bind("SDL_RenderPresent", s.RenderPresent);
    m.bind("SDL_PumpEvents", s.PumpEvents);
    m.bind("SDL_PeepEvents", s.PeepEvents);
    m.bind("SDL_GetModState", s.GetModState);
    m.bind("SDL_GetMouseState", s.GetMouseState);
    m.bind("SDL_StartTextInput", s.StartTextInput);
    m.bind("SDL_StopTextInput", s.StopTextInput);
    m.bind("SDL_SetTextInputRect", s.SetTextInputRect);
    m.bind("SDL_HasClipboardText", s.HasClipboardText);
    m.bind("SDL_GetClipboardText", s.GetClipboardText);
    m.bind("SDL_OpenAudioDevice", s.OpenAudioDevice);
    m.bind("SDL_PauseAudioDevice", s.PauseAudioDevice);
    m.bind("SDL_CloseAudioDevice", s.CloseAudioDevice);
    m.bind("SDL_QueueAudio", s.QueueAudio);
    m.bind("SDL_RWFromFile", s.RWFromFile);
    m.bind("SDL_LoadWAV_RW", s.LoadWAV_RW);
    m.bind("SDL_FreeWAV", s.FreeWAV);
    m.bind("SDL_BuildAudioCVT", s.BuildAudioCVT);
    m.bind("SDL_ConvertAudio", s.ConvertAudio);
    // Asked only after all the binds, so the verdict covers every entry point above.
    l.ok = m.usable();
    l.reason = m.reason();
    return l;
}

// A function-local static is initialised once, even when threads race to the first call; a failed
// load stays failed for the process and is never retried.
const Loaded& loaded() {
    static const Loaded l = load();
    return l;
}

}  // namespace

// `error` is optional, and it is written only on failure, so a success leaves the caller's string
// untouched.
const SdlLibrary* loadSdl(std::string* error) {
    const Loaded& l = loaded();
    if (!l.ok) {
        if (error) *error = l.reason;
        return nullptr;
    }
    return &l.library;
}

const SdlLibrary& sdl() {
    const SdlLibrary* s = loadSdl();
    // Reached only behind a successful load: a window or sound output exists.
    if (!s) std::abort();
    return *s;
}

}  // namespace kit
