// One bus alarm: the station watched, the ring distance and tone, on or off; with the tables of
// tones and distances and the one tone player.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/base/keyed_archive.h"
#include "transit/records/place.h"

namespace kit {
class SystemSounds;
}

// Archived under the class name "AlarmEntry" with the properties "alarmDistance", "soundIndex",
// "station" (a Place) and "enabled".
class AlarmEntry : public kit::Archivable {
public:
    static constexpr const char* kArchiveClassName = "AlarmEntry";
    static constexpr uint32_t kDefaultDistance = 1000;

    // Switched on, 1000 m, the first tone.
    static std::shared_ptr<AlarmEntry> defaultAlarmWithStaton(std::shared_ptr<Place> station);
    // (resource name, extension) by tone index; six entries.
    static const std::vector<std::pair<std::string, std::string>>& getSoundList();
    // Ring distances in metres, nearest first.
    static const std::vector<uint32_t>& getDistanceList();
    // Plays the tone once, stopping the one playing; an index outside the table plays nothing.
    static void playSoundWithSoundIndex(size_t index);
    static void stopSound();
    static unsigned currentSoundId();
    static std::shared_ptr<kit::SystemSounds> systemSounds();

    // "name-(lat, lon)"; nothing without a station, a name, or at (0, 0).
    std::optional<std::string> getId() const;

    std::string archiveClassName() const override { return kArchiveClassName; }
    std::vector<kit::ArchiveProperty> archiveProperties() override;
    // Lets archives of alarms (and their places) be read; safe to call more than once.
    static void registerArchiveClass();

    uint32_t alarmDistance = kDefaultDistance;
    uint32_t soundIndex = 0;
    std::shared_ptr<Place> station;
    bool enabled = false;
};
