// SDL, loaded by the first window or sound that needs it: a run without either maps none of it,
// nor the forty-odd libraries SDL brings (sound servers, codecs, X and Wayland clients), which
// would otherwise all load before the program starts.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <string>

namespace kit {

// The entry points the window and the sounds use, by their names without the prefix.
struct SdlLibrary {
    decltype(&::SDL_SetHint) SetHint = nullptr;
    decltype(&::SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&::SDL_WasInit) WasInit = nullptr;
    decltype(&::SDL_Quit) Quit = nullptr;
    decltype(&::SDL_GetError) GetError = nullptr;
    decltype(&::SDL_free) free = nullptr;

    decltype(&::SDL_GetDisplayUsableBounds) GetDisplayUsableBounds = nullptr;
    decltype(&::SDL_CreateWindow) CreateWindow = nullptr;
    decltype(&::SDL_DestroyWindow) DestroyWindow = nullptr;
    decltype(&::SDL_GetWindowID) GetWindowID = nullptr;
    decltype(&::SDL_GetWindowSize) GetWindowSize = nullptr;
    decltype(&::SDL_SetWindowIcon) SetWindowIcon = nullptr;
    decltype(&::SDL_GetWindowWMInfo) GetWindowWMInfo = nullptr;
    decltype(&::SDL_CreateRGBSurfaceWithFormatFrom) CreateRGBSurfaceWithFormatFrom = nullptr;
    decltype(&::SDL_FreeSurface) FreeSurface = nullptr;

    decltype(&::SDL_CreateRenderer) CreateRenderer = nullptr;
    decltype(&::SDL_DestroyRenderer) DestroyRenderer = nullptr;
    decltype(&::SDL_GetRendererOutputSize) GetRendererOutputSize = nullptr;
    decltype(&::SDL_CreateTexture) CreateTexture = nullptr;
    decltype(&::SDL_DestroyTexture) DestroyTexture = nullptr;
    decltype(&::SDL_SetTextureBlendMode) SetTextureBlendMode = nullptr;
    decltype(&::SDL_LockTexture) LockTexture = nullptr;
    decltype(&::SDL_UnlockTexture) UnlockTexture = nullptr;
    decltype(&::SDL_SetRenderDrawColor) SetRenderDrawColor = nullptr;
    decltype(&::SDL_RenderClear) RenderClear = nullptr;
    decltype(&::SDL_RenderCopy) RenderCopy = nullptr;
    decltype(&::SDL_RenderPresent) RenderPresent = nullptr;

    decltype(&::SDL_PumpEvents) PumpEvents = nullptr;
    decltype(&::SDL_PeepEvents) PeepEvents = nullptr;
    decltype(&::SDL_GetModState) GetModState = nullptr;
    decltype(&::SDL_GetMouseState) GetMouseState = nullptr;
    decltype(&::SDL_StartTextInput) StartTextInput = nullptr;
    decltype(&::SDL_StopTextInput) StopTextInput = nullptr;
    decltype(&::SDL_SetTextInputRect) SetTextInputRect = nullptr;
    decltype(&::SDL_HasClipboardText) HasClipboardText = nullptr;
    decltype(&::SDL_GetClipboardText) GetClipboardText = nullptr;

    decltype(&::SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&::SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
    decltype(&::SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
    decltype(&::SDL_QueueAudio) QueueAudio = nullptr;
    decltype(&::SDL_RWFromFile) RWFromFile = nullptr;
    decltype(&::SDL_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::SDL_FreeWAV) FreeWAV = nullptr;
    decltype(&::SDL_BuildAudioCVT) BuildAudioCVT = nullptr;
    decltype(&::SDL_ConvertAudio) ConvertAudio = nullptr;
};

// Loads SDL on the first call (from any thread) and keeps it for the process. Null, with the
// reason in `error` when one is given, where the library or one of its entry points is missing.
const SdlLibrary* loadSdl(std::string* error = nullptr);

// The loaded library: only for code that runs after loadSdl() has succeeded (a window or a
// sound output exists only then).
const SdlLibrary& sdl();

}  // namespace kit
