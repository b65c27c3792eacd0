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
bool bindEntry(void* module, const char* name, F& slot, std::string& missing) {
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
    ok &= bindEntry(m, "SDL_SetHint", s.SetHint, missing);
    ok &= bindEntry(m, "SDL_InitSubSystem", s.InitSubSystem, missing);
    ok &= bindEntry(m, "SDL_QuitSubSystem", s.QuitSubSystem, missing);
    ok &= bindEntry(m, "SDL_WasInit", s.WasInit, missing);
    ok &= bindEntry(m, "SDL_Quit", s.Quit, missing);
    ok &= bindEntry(m, "SDL_GetError", s.GetError, missing);
    ok &= bindEntry(m, "SDL_free", s.free, missing);
    ok &= bindEntry(m, "SDL_GetDisplayUsableBounds", s.GetDisplayUsableBounds, missing);
    ok &= bindEntry(m, "SDL_CreateWindow", s.CreateWindow, missing);
    ok &= bindEntry(m, "SDL_DestroyWindow", s.DestroyWindow, missing);
    ok &= bindEntry(m, "SDL_GetWindowID", s.GetWindowID, missing);
    ok &= bindEntry(m, "SDL_GetWindowSize", s.GetWindowSize, missing);
    ok &= bindEntry(m, "SDL_SetWindowIcon", s.SetWindowIcon, missing);
    ok &= bindEntry(m, "SDL_GetWindowWMInfo", s.GetWindowWMInfo, missing);
    ok &= bindEntry(m, "SDL_CreateRGBSurfaceWithFormatFrom", s.CreateRGBSurfaceWithFormatFrom, missing);
    ok &= bindEntry(m, "SDL_FreeSurface", s.FreeSurface, missing);
    ok &= bindEntry(m, "SDL_CreateRenderer", s.CreateRenderer, missing);
    ok &= bindEntry(m, "SDL_DestroyRenderer", s.DestroyRenderer, missing);
    ok &= bindEntry(m, "SDL_GetRendererOutputSize", s.GetRendererOutputSize, missing);
    ok &= bindEntry(m, "SDL_CreateTexture", s.CreateTexture, missing);
    ok &= bindEntry(m, "SDL_DestroyTexture", s.DestroyTexture, missing);
    ok &= bindEntry(m, "SDL_SetTextureBlendMode", s.SetTextureBlendMode, missing);
    ok &= bindEntry(m, "SDL_LockTexture", s.LockTexture, missing);
    ok &= bindEntry(m, "SDL_UnlockTexture", s.UnlockTexture, missing);
    ok &= bindEntry(m, "SDL_SetRenderDrawColor", s.SetRenderDrawColor, missing);
    ok &= bindEntry(m, "SDL_RenderClear", s.RenderClear, missing);
    ok &= bindEntry(m, "SDL_RenderCopy", s.RenderCopy, missing);
    ok &= bindEntry(m, "SDL_RenderPresent", s.RenderPresent, missing);
    ok &= bindEntry(m, "SDL_PumpEvents", s.PumpEvents, missing);
    ok &= bindEntry(m, "SDL_PeepEvents", s.PeepEvents, missing);
    ok &= bindEntry(m, "SDL_GetModState", s.GetModState, missing);
    ok &= bindEntry(m, "SDL_GetMouseState", s.GetMouseState, missing);
    ok &= bindEntry(m, "SDL_StartTextInput", s.StartTextInput, missing);
    ok &= bindEntry(m, "SDL_StopTextInput", s.StopTextInput, missing);
    ok &= bindEntry(m, "SDL_SetTextInputRect", s.SetTextInputRect, missing);
    ok &= bindEntry(m, "SDL_HasClipboardText", s.HasClipboardText, missing);
    ok &= bindEntry(m, "SDL_GetClipboardText", s.GetClipboardText, missing);
    ok &= bindEntry(m, "SDL_OpenAudioDevice", s.OpenAudioDevice, missing);
    ok &= bindEntry(m, "SDL_PauseAudioDevice", s.PauseAudioDevice, missing);
    ok &= bindEntry(m, "SDL_CloseAudioDevice", s.CloseAudioDevice, missing);
    ok &= bindEntry(m, "SDL_QueueAudio", s.QueueAudio, missing);
    ok &= bindEntry(m, "SDL_RWFromFile", s.RWFromFile, missing);
    ok &= bindEntry(m, "SDL_LoadWAV_RW", s.LoadWAV_RW, missing);
    ok &= bindEntry(m, "SDL_FreeWAV", s.FreeWAV, missing);
    ok &= bindEntry(m, "SDL_BuildAudioCVT", s.BuildAudioCVT, missing);
    ok &= bindEntry(m, "SDL_ConvertAudio", s.ConvertAudio, missing);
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
