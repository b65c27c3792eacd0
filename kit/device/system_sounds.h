// Short system sounds (alarm rings) and vibration.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kit {

using SoundId = unsigned;

class SystemSounds {
public:
    virtual ~SystemSounds() = default;
    // 0 when the file cannot be a sound (missing).
    virtual SoundId createSound(const std::string& path) = 0;
    // Called once when the sound has finished playing.
    virtual void setCompletion(SoundId id, std::function<void()> done) = 0;
    virtual void removeCompletion(SoundId id) = 0;
    virtual void playAlertSound(SoundId id) = 0;
    virtual void disposeSound(SoundId id) = 0;
    virtual void vibrate() = 0;
};

// Plays nothing; keeps a log tests read ("create 1 ring.wav", "play 1", "dispose 1", "vibrate")
// and lets them end a sound.
class RecordingSystemSounds : public SystemSounds {
public:
    SoundId createSound(const std::string& path) override;
    void setCompletion(SoundId id, std::function<void()> done) override;
    void removeCompletion(SoundId id) override { completions_.erase(id); }
    void playAlertSound(SoundId id) override;
    void disposeSound(SoundId id) override;
    void vibrate() override { log.push_back("vibrate"); }

    // The sound ends: its completion runs (once). False when it has none.
    bool finishPlaying(SoundId id);
    size_t liveSounds() const { return sounds_.size(); }

    std::vector<std::string> log;

private:
    SoundId next_ = 1;
    std::map<SoundId, std::string> sounds_;
    std::map<SoundId, std::function<void()>> completions_;
};

}  // namespace kit
