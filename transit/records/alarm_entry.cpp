/*
 * Keeps the fixed tables of alarm tones and ring distances, plays one tone at a time through a
 * single process-wide player, and builds an alarm's id and archive form. playSoundWithSoundIndex
 * and stopSound share that player's state. Starting a tone first stops any tone still recorded,
 * and the tone's completion callback runs stopSound. tonePlayer() forgets a tone whose sounds
 * object is no longer the current one from the outside kits.
 */
#include "transit/records/alarm_entry.h"

#include <cstdio>

#include "kit/base/paths.h"
#include "kit/device/system_sounds.h"
#include "kit/services/outside_kits.h"

namespace {

// The one alarm tone that may ring, on the sounds that were in use when it started; a tone of
// sounds no longer in use counts as stopped.
struct TonePlayer {
    std::shared_ptr<kit::SystemSounds> sounds;
    kit::SoundId playing = 0;
};

TonePlayer& tonePlayer() {
    static TonePlayer player;
    // If the current sounds object changed while a tone was recorded, the record is cleared
    // without any dispose call, so a later stop does not reach the old object.
    if (player.playing && player.sounds != kit::OutsideKits::current().sounds) player = TonePlayer{};
    return player;
}

}  // namespace

std::shared_ptr<AlarmEntry> AlarmEntry::defaultAlarmWithStaton(std::shared_ptr<Place> station) {
    auto entry = std::make_shared<AlarmEntry>();
    entry->enabled = true;
    entry->station = std::move(station);
    return entry;
}

const std::vector<std::pair<std::string, std::string>>& AlarmEntry::getSoundList() {
    static const std::vector<std::pair<std::string, std::string>> list = {
        {"火车过道", "wav"}, {"火车鸣笛", "wav"}, {"老式电话", "wav"},
        {"雷声", "wav"},     {"门铃", "wav"},     {"密码", "wav"},
    };
    return list;
}

const std::vector<uint32_t>& AlarmEntry::getDistanceList() {
    static const std::vector<uint32_t> list = {500, 1000, 1500, 2000, 2500};
    return list;
}

void AlarmEntry::playSoundWithSoundIndex(size_t index) {
    TonePlayer& player = tonePlayer();
    // Stopping comes before the index check, so even an index outside the table silences the tone
    // now playing.
    if (player.playing) stopSound();
    const auto& list = getSoundList();
    if (index >= list.size()) return;
    auto sounds = kit::OutsideKits::current().sounds;
    if (!sounds) return;
    // Example: index 0 builds resources/sounds/ followed by the first entry's name and ".wav".
    auto file = kit::Paths::resources() / "sounds" / (list[index].first + "." + list[index].second);
    kit::SoundId id = sounds->createSound(file.string());
    // A zero id means the sound was not created; the player, already cleared above, stays empty.
    if (!id) return;
    // When the tone ends on its own, this clears the player and disposes of the sound, so
    // currentSoundId() returns to 0.
    sounds->setCompletion(id, [] { stopSound(); });
    sounds->playAlertSound(id);
    player.sounds = sounds;
    player.playing = id;
}

void AlarmEntry::stopSound() {
    TonePlayer& player = tonePlayer();
    if (!player.playing) return;
    kit::SoundId id = player.playing;
    auto sounds = std::move(player.sounds);
    // The player is cleared before the calls on the sounds object, so any stopSound reached from
    // inside them finds nothing playing.
    player = TonePlayer{};
    sounds->removeCompletion(id);
    sounds->disposeSound(id);
}

unsigned AlarmEntry::currentSoundId() { return tonePlayer().playing; }

std::shared_ptr<kit::SystemSounds> AlarmEntry::systemSounds() { return kit::OutsideKits::current().sounds; }

std::optional<std::string> AlarmEntry::getId() const {
    if (!station || station->name.empty()) return std::nullopt;
    // A station at exactly (0, 0) counts as having no position.
    if (station->latlon.x == 0 && station->latlon.y == 0) return std::nullopt;
    char coordinates[96];
    // Latitude comes first: a place named A at longitude 116.5 and latitude 40.25 gives
    // "A-(40.250000, 116.500000)".
    std::snprintf(coordinates, sizeof coordinates, "-(%f, %f)", static_cast<double>(station->latlon.y),
                  static_cast<double>(station->latlon.x));
    return station->name + coordinates;
}

std::vector<kit::ArchiveProperty> AlarmEntry::archiveProperties() {
    return {kit::archived("alarmDistance", alarmDistance), kit::archived("soundIndex", soundIndex),
            kit::archived("station", station), kit::archived("enabled", enabled)};
}

void AlarmEntry::registerArchiveClass() {
    // Place is registered first so that the station property of an archived alarm can be read
    // back.
    Place::registerArchiveClass();
    kit::ArchiveClasses::add<AlarmEntry>(kArchiveClassName);
}
