// System sounds played through the desktop's audio output (SDL), and recorded as before.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "kit/device/system_sounds.h"

namespace kit {

class DesktopSystemSounds : public RecordingSystemSounds {
public:
    // Null when no audio output can be opened: the program then only records.
    static std::shared_ptr<DesktopSystemSounds> create();
    ~DesktopSystemSounds() override;

    SoundId createSound(const std::string& path) override;
    void playAlertSound(SoundId id) override;
    void disposeSound(SoundId id) override;

private:
    DesktopSystemSounds() = default;
    struct Samples {
        std::vector<uint8_t> bytes;  // in the output's format
        double seconds = 0;
    };
    uint32_t device_ = 0;
    int rate_ = 0, channels_ = 0;
    uint16_t format_ = 0;
    std::map<SoundId, Samples> samples_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kit
