#include "kit/device/desktop_sounds.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "kit/base/verbose.h"
#include "kit/runloop/run_loop.h"
#include "kit/window/sdl_library.h"

namespace kit {

namespace {
// A ring longer than this is cut: the tones are a few seconds long.
constexpr double kLongestSound = 30;


// A sound server's socket or a sound card: without either, asking for an output only fills the
// error stream with the audio library's complaints.
bool audioOutputLikely() {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Told which driver to use (SDL's dummy output among them): asking is what was meant.
    if (const char* driver = std::getenv("SDL_AUDIODRIVER"); driver && *driver) return true;
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (fs::exists(fs::path(runtime) / socket, ec)) return true;
    }
    for (auto it = fs::directory_iterator("/dev/snd", ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().filename().string().rfind("pcm", 0) == 0) return true;
    return false;
}

}  // namespace

std::shared_ptr<DesktopSystemSounds> DesktopSystemSounds::create() {
    if (!audioOutputLikely()) {
        note("sounds: no audio output found");
        return nullptr;
    }
    std::string why;
    if (!loadSdl(&why)) {
        note("sounds: " + why);
        return nullptr;
    }
    if (sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 4096;
    const SDL_AudioDeviceID device = sdl().OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        note(std::string("sounds: no audio output: ") + sdl().GetError());
        sdl().QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::shared_ptr<DesktopSystemSounds> sounds(new DesktopSystemSounds());
    sounds->device_ = device;
    sounds->rate_ = have.freq;
    sounds->channels_ = have.channels;
    sounds->format_ = have.format;
    sdl().PauseAudioDevice(device, 0);
    return sounds;
}

DesktopSystemSounds::~DesktopSystemSounds() {
    if (device_) sdl().CloseAudioDevice(device_);
    sdl().QuitSubSystem(SDL_INIT_AUDIO);
    // The last part of SDL in use takes its process-wide state with it.
    if (sdl().WasInit(SDL_INIT_EVERYTHING) == 0) sdl().Quit();
}

SoundId DesktopSystemSounds::createSound(const std::string& path) {
    const SoundId id = RecordingSystemSounds::createSound(path);
    if (id == 0) return 0;
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!sdl().LoadWAV_RW(sdl().RWFromFile(path.c_str(), "rb"), 1, &spec, &buffer, &length)) {
        note("sounds: " + path + " is no sound: " + sdl().GetError());
        return id;
    }
    SDL_AudioCVT cvt;
    if (sdl().BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, format_, channels_, rate_) >= 0) {
        const int bytesPerFrame = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
        const Uint32 longest = static_cast<Uint32>(kLongestSound * spec.freq) * bytesPerFrame;
        if (bytesPerFrame > 0 && length > longest) length = longest;
        Samples s;
        s.bytes.resize(static_cast<size_t>(length) * (cvt.len_mult > 0 ? cvt.len_mult : 1));
        std::memcpy(s.bytes.data(), buffer, length);
        cvt.buf = s.bytes.data();
        cvt.len = static_cast<int>(length);
        if (sdl().ConvertAudio(&cvt) == 0) {
            s.bytes.resize(cvt.len_cvt);
            const int outFrame = SDL_AUDIO_BITSIZE(format_) / 8 * channels_;
            s.seconds = outFrame > 0 ? static_cast<double>(s.bytes.size()) / outFrame / rate_ : 0;
            samples_[id] = std::move(s);
        }
    }
    sdl().FreeWAV(buffer);
    return id;
}

void DesktopSystemSounds::playAlertSound(SoundId id) {
    RecordingSystemSounds::playAlertSound(id);
    auto it = samples_.find(id);
    if (it == samples_.end()) {
        // Nothing to hear (not a sound we can read): it has finished at once, on the next turn.
        RunLoop::main().post([this, id, alive = std::weak_ptr<int>(alive_)] {
            if (!alive.expired()) finishPlaying(id);
        });
        return;
    }
    sdl().QueueAudio(device_, it->second.bytes.data(), static_cast<Uint32>(it->second.bytes.size()));
    // The sound's completion, when it has played out (never after this object is gone).
    RunLoop::main().after(it->second.seconds, [this, id, alive = std::weak_ptr<int>(alive_)] {
        if (!alive.expired()) finishPlaying(id);
    });
}

void DesktopSystemSounds::disposeSound(SoundId id) {
    samples_.erase(id);
    RecordingSystemSounds::disposeSound(id);
}

}  // namespace kit
