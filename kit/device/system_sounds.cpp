/*
 * Records sound lifecycles for tests: each sound is a path under an increasing id, playing only
 * writes to the log, and a completion runs when finishPlaying is called for its id.
 */
#include "kit/device/system_sounds.h"

#include <filesystem>

namespace kit {

SoundId RecordingSystemSounds::createSound(const std::string& path) {
    std::error_code ec;
    // Anything but an existing regular file, a directory included, yields 0 and uses up no id; ids
    // start at 1 and are never reused.
    if (!std::filesystem::is_regular_file(path, ec)) return 0;
    SoundId id = next_++;
    sounds_[id] = path;
    log.push_back("create " + std::to_string(id) + " " + std::filesystem::path(path).filename().string());
    return id;
}

void RecordingSystemSounds::setCompletion(SoundId id, std::function<void()> done) {
    if (sounds_.count(id)) completions_[id] = std::move(done);
}

void RecordingSystemSounds::playAlertSound(SoundId id) {
    if (sounds_.count(id)) log.push_back("play " + std::to_string(id));
}

void RecordingSystemSounds::disposeSound(SoundId id) {
    if (sounds_.erase(id) == 0) return;
    completions_.erase(id);
    log.push_back("dispose " + std::to_string(id));
}

bool RecordingSystemSounds::finishPlaying(SoundId id) {
    auto it = completions_.find(id);
    if (it == completions_.end()) return false;
    // Moved out and erased before it runs, so the handler may dispose the sound or set a new
    // completion, and a second finishPlaying returns false.
    auto done = std::move(it->second);
    completions_.erase(it);
    done();  // may dispose the sound
    return true;
}

}  // namespace kit
