#include "kit/window/sdl_library.h"

#include <dlfcn.h>

#include <cstdlib>

namespace kit {

namespace {

constexpr const char* kSdlSoname = "libSDL2-2.0.so.0";

struct Loaded {
    SdlLibrary library;
    bool ok = false;
    std::string reason;
};

template <class F>
bool bind(void* module, const char* name, F& slot, std::string& missing) {
    slot = reinterpret_cast<F>(dlsym(module, name));
    if (!slot && missing.empty()) missing = name;
    return slot != nullptr;
}

Loaded load() {
    Loaded l;
    // Never unloaded: SDL keeps threads and handlers of its own once started.
    void* m = dlopen(kSdlSoname, RTLD_NOW | RTLD_LOCAL);
    if (!m) {
        const char* why = dlerror();
        l.reason = why ? why : "cannot load SDL";
        return l;
    }
    SdlLibrary& s = l.library;
    std::string missing;
    bool ok = true;
    ok &= bind(m, "SDL_SetHint", s.SetHint, missing);
    ok &= bind(m, "SDL_InitSubSystem", s.InitSubSystem, missing);
    ok &= bind(m, "SDL_QuitSubSystem", s.QuitSubSystem, missing);
    ok &= bind(m, "SDL_WasInit", s.WasInit, missing);
    ok &= bind(m, "SDL_Quit", s.Quit, missing);
    ok &= bind(m, "SDL_GetError", s.GetError, missing);
    ok &= bind(m, "SDL_free", s.free, missing);
    ok &= bind(m, "SDL_GetDisplayUsableBounds", s.GetDisplayUsableBounds, missing);
    ok &= bind(m, "SDL_CreateWindow", s.CreateWindow, missing);
    ok &= bind(m, "SDL_DestroyWindow", s.DestroyWindow, missing);
    ok &= bind(m, "SDL_GetWindowID", s.GetWindowID, missing);
    ok &= bind(m, "SDL_GetWindowSize", s.GetWindowSize, missing);
    ok &= bind(m, "SDL_SetWindowIcon", s.SetWindowIcon, missing);
    ok &= bind(m, "SDL_GetWindowWMInfo", s.GetWindowWMInfo, missing);
    ok &= bind(m, "SDL_CreateRGBSurfaceWithFormatFrom", s.CreateRGBSurfaceWithFormatFrom, missing);
    ok &= bind(m, "SDL_FreeSurface", s.FreeSurface, missing);
    ok &= bind(m, "SDL_CreateRenderer", s.CreateRenderer, missing);
    ok &= bind(m, "SDL_DestroyRenderer", s.DestroyRenderer, missing);
    ok &= bind(m, "SDL_GetRendererOutputSize", s.GetRendererOutputSize, missing);
    ok &= bind(m, "SDL_CreateTexture", s.CreateTexture, missing);
    ok &= bind(m, "SDL_DestroyTexture", s.DestroyTexture, missing);
    ok &= bind(m, "SDL_SetTextureBlendMode", s.SetTextureBlendMode, missing);
    ok &= bind(m, "SDL_LockTexture", s.LockTexture, missing);
    ok &= bind(m, "SDL_UnlockTexture", s.UnlockTexture, missing);
    ok &= bind(m, "SDL_SetRenderDrawColor", s.SetRenderDrawColor, missing);
    ok &= bind(m, "SDL_RenderClear", s.RenderClear, missing);
    ok &= bind(m, "SDL_RenderCopy", s.RenderCopy, missing);
    ok &= bind(m, "SDL_RenderPresent", s.RenderPresent, missing);
    ok &= bind(m, "SDL_PumpEvents", s.PumpEvents, missing);
    ok &= bind(m, "SDL_PeepEvents", s.PeepEvents, missing);
    ok &= bind(m, "SDL_GetModState", s.GetModState, missing);
    ok &= bind(m, "SDL_GetMouseState", s.GetMouseState, missing);
    ok &= bind(m, "SDL_StartTextInput", s.StartTextInput, missing);
    ok &= bind(m, "SDL_StopTextInput", s.StopTextInput, missing);
    ok &= bind(m, "SDL_SetTextInputRect", s.SetTextInputRect, missing);
    ok &= bind(m, "SDL_HasClipboardText", s.HasClipboardText, missing);
    ok &= bind(m, "SDL_GetClipboardText", s.GetClipboardText, missing);
    ok &= bind(m, "SDL_OpenAudioDevice", s.OpenAudioDevice, missing);
    ok &= bind(m, "SDL_PauseAudioDevice", s.PauseAudioDevice, missing);
    ok &= bind(m, "SDL_CloseAudioDevice", s.CloseAudioDevice, missing);
    ok &= bind(m, "SDL_QueueAudio", s.QueueAudio, missing);
    ok &= bind(m, "SDL_RWFromFile", s.RWFromFile, missing);
    ok &= bind(m, "SDL_LoadWAV_RW", s.LoadWAV_RW, missing);
    ok &= bind(m, "SDL_FreeWAV", s.FreeWAV, missing);
    ok &= bind(m, "SDL_BuildAudioCVT", s.BuildAudioCVT, missing);
    ok &= bind(m, "SDL_ConvertAudio", s.ConvertAudio, missing);
    l.ok = ok;
    if (!ok) l.reason = std::string(kSdlSoname) + " has no " + missing;
    return l;
}

const Loaded& loaded() {
    static const Loaded l = load();
    return l;
}

}  // namespace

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
