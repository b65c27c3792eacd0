// The alarm store: the same-station replacement, lookups, the enabled alarms, the archive file
// and what a damaged file does, and the one tone at a time.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/app_delegate.h"
#include "context/auxiliary_func.h"
#include "kit/base/keyed_archive.h"
#include "kit/base/paths.h"
#include "kit/base/plist.h"
#include "kit/device/system_sounds.h"
#include "tests/support/temp_dir.h"
#include "transit/stores/alarm_manager.h"
#include "transit/records/alarm_entry.h"
#include "tests/support/source_paths.h"

namespace {

// Every alarm in these tests sits due north of this point; x is the longitude and y the latitude,
// which is why the ids below print y first.
constexpr kit::Point kOrigin{116.25f, 39.5f};

// The point `metres` due north of kOrigin, as the store measures it.
kit::Point north(double metres) {
    // A distance of zero or less gives kOrigin itself, so two alarms made at 0 m have exactly
    // equal coordinates.
    if (metres <= 0) return kOrigin;
    // Bisects the latitude offset between lo and hi with the store's own distance function, so the
    // point lands where AuxiliaryFunc::distanceFromLocation measures `metres`, not where a fixed
    // metres-per-degree factor would put it.
    float lo = 0, hi = 0.01f;
    // Sixty halvings of a 0.01 interval go far below float resolution, so lo and hi end as
    // neighbouring floats.
    for (int i = 0; i < 60; ++i) {
        const float mid = (lo + hi) / 2;
        const double d = AuxiliaryFunc::distanceFromLocation(kOrigin, {kOrigin.x, kOrigin.y + mid});
        (d < metres ? lo : hi) = mid;
    }
    // hi is the side whose distance is not below `metres`, so the point is at or just past the
    // asked distance; the tests allow 0.5 m for this.
    return {kOrigin.x, kOrigin.y + hi};
}

// Each call makes a new Place and a new default entry, so two calls with the same arguments give
// equal-looking but distinct objects; the identity checks in the lookup and removal tests depend
// on that.
std::shared_ptr<AlarmEntry> alarm(const std::string& name, double metresNorth) {
    return AlarmEntry::defaultAlarmWithStaton(std::make_shared<Place>(name, north(metresNorth)));
}

class AlarmStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(testing_support::sourceResources());
        AppDelegate::Environment environment;
        environment.sounds = sounds;
        standIns.emplace(environment);
    }
    std::optional<AppDelegate::StandIns> standIns;
    void TearDown() override {
        standIns.reset();
        kit::Paths::reset();
    }
    std::string fileBytes() const {
        return kit::readTextFile(AlarmManager::filePath()).value_or("<none>");
    }

    testing_support::TempDir docs;
    std::shared_ptr<kit::RecordingSystemSounds> sounds = std::make_shared<kit::RecordingSystemSounds>();
};

// The table covers 150 m and 199 m, which replace; 201 m, which is appended; a name with a
// trailing space, which counts as another name; two candidates; and an empty store.
TEST_F(AlarmStoreTest, AddingReplacesTheFirstSameNamedAlarmNearerThan200Metres) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, double>> stored;  // name, metres north
        std::pair<const char*, double> added;
        std::vector<std::pair<const char*, double>> after;  // the new one marked by its metres
        int replacedPosition;                               // -1: nothing replaced
    };
    // In the first row, A at 0 m goes and the new A lands after B, so a replacement removes the
    // old entry and appends the new one rather than taking its place.
    const Case cases[] = {
        {"same name at 150 m", {{"A", 0}, {"B", 0}}, {"A", 150}, {{"B", 0}, {"A", 150}}, 0},
        {"same name at 199 m", {{"A", 0}}, {"A", 199}, {{"A", 199}}, 0},
        {"same name at 201 m", {{"A", 0}, {"B", 0}}, {"A", 201}, {{"A", 0}, {"B", 0}, {"A", 201}}, -1},
        {"another name at 0 m", {{"A", 0}}, {"A ", 0}, {{"A", 0}, {"A ", 0}}, -1},
        {"two candidates: the first goes", {{"A", 0}, {"A", 300}}, {"A", 150}, {{"A", 300}, {"A", 150}}, 0},
        {"empty store", {}, {"A", 0}, {{"A", 0}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // AlarmManager loads the file when it is built, so deleting it first makes each case start
        // from an empty store.
        std::filesystem::remove(AlarmManager::filePath());
        AlarmManager store;
        std::vector<std::shared_ptr<AlarmEntry>> stored;
        for (const auto& [name, metres] : c.stored) {
            stored.push_back(alarm(name, metres));
            store.addEntry(stored.back());
        }
        auto added = alarm(c.added.first, c.added.second);
        store.addEntry(added);
        ASSERT_EQ(store.getEntryCount(), c.after.size());
        for (size_t i = 0; i < c.after.size(); ++i) {
            auto e = store.getEntryWithIndex(i);
            EXPECT_EQ(e->station->name, c.after[i].first) << i;
            // Names repeat within a case, so the entry at each position is told apart by its
            // measured distance from kOrigin.
            EXPECT_NEAR(AuxiliaryFunc::distanceFromLocation(kOrigin, e->station->latlon), c.after[i].second, 0.5) << i;
        }
        // In every case, replaced or not, the added alarm is the last in the list.
        EXPECT_EQ(store.getEntryWithIndex(store.getEntryCount() - 1), added);
        if (c.replacedPosition >= 0) {
            EXPECT_EQ(store.indexOfEntry(stored[static_cast<size_t>(c.replacedPosition)]), AlarmManager::kNotFound);
        }
        // A fresh AlarmManager reads only the file, so its count proves addEntry saved without an
        // explicit save().
        EXPECT_EQ(AlarmManager().getEntryCount(), c.after.size());  // saved at once
    }
}

// The replacing entry keeps its own defaults (on, 1000, tone 0) and inherits nothing from the
// switched-off entry with 2500 and tone 4.
TEST_F(AlarmStoreTest, AReplacedSwitchedOffAlarmComesBackOnWithTheDefaults) {
    AlarmManager store;
    auto old = alarm("体育西路", 0);
    old->enabled = false;
    old->alarmDistance = 2500;
    old->soundIndex = 4;
    store.addEntry(old);
    // 50 m is under 200 m with the same name, so this replaces rather than adds.
    store.addEntry(alarm("体育西路", 50));
    ASSERT_EQ(store.getEntryCount(), 1u);
    auto now = store.getEntryWithIndex(0);
    EXPECT_NE(now, old);
    EXPECT_TRUE(now->enabled);
    EXPECT_EQ(now->alarmDistance, 1000u);
    EXPECT_EQ(now->soundIndex, 0u);
}

TEST_F(AlarmStoreTest, IdsNameTheStationAndItsLatitudeThenLongitude) {
    struct Case {
        std::shared_ptr<Place> station;
        std::optional<std::string> id;
    };
    // Only a station at (0, 0), an empty name or no station at all gives no id; one zero
    // coordinate still gives one, printed with six decimals.
    const Case cases[] = {
        {std::make_shared<Place>("西单", kit::Point{116.25f, 39.5f}), "西单-(39.500000, 116.250000)"},
        {std::make_shared<Place>("西单", kit::Point{0, 39.5f}), "西单-(39.500000, 0.000000)"},
        {std::make_shared<Place>("西单", kit::Point{-0.5f, 0}), "西单-(0.000000, -0.500000)"},
        {std::make_shared<Place>("西单", kit::Point{0, 0}), std::nullopt},
        {std::make_shared<Place>("", kit::Point{116.25f, 39.5f}), std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        AlarmEntry e;
        e.station = c.station;
        EXPECT_EQ(e.getId(), c.id) << (c.id ? *c.id : "none");
    }

    AlarmManager store;
    // "again" shares its name with "first" but is 500 m away, beyond the 200 m rule, so all three
    // are kept.
    auto first = alarm("西单", 0), other = alarm("东单", 0), again = alarm("西单", 500);
    for (const auto& e : {first, other, again}) store.addEntry(e);
    EXPECT_EQ(store.getEntryWithId(*other->getId()), other);
    EXPECT_EQ(store.getEntryWithId(*again->getId()), again);
    // A bare station name is not an id, so it matches nothing.
    EXPECT_EQ(store.getEntryWithId(std::string("西单")), nullptr);
    EXPECT_EQ(store.getEntryWithId(std::nullopt), nullptr);
    // An index one past the end gives nullptr rather than failing.
    EXPECT_EQ(store.getEntryWithIndex(3), nullptr);
    // indexOfEntry compares objects, not contents, so an equal alarm built anew is not found.
    EXPECT_EQ(store.indexOfEntry(alarm("西单", 0)), AlarmManager::kNotFound);  // another object
}

TEST_F(AlarmStoreTest, EnabledAlarmsInListOrderOrNothingWhenNoneIsOn) {
    AlarmManager store;
    // An empty store gives no list at all, not an empty one.
    EXPECT_FALSE(store.getEnabledEntries());
    std::vector<std::shared_ptr<AlarmEntry>> all;
    for (const char* name : {"A", "B", "C"}) {
        all.push_back(alarm(name, 0));
        store.addEntry(all.back());
    }
    // The store holds these same shared entries, so flipping the flag here changes what it reports
    // with no call into the store.
    all[1]->enabled = false;
    auto on = store.getEnabledEntries();
    ASSERT_TRUE(on);
    EXPECT_EQ(*on, (AlarmManager::EntryList{all[0], all[2]}));
    EXPECT_TRUE(store.haveEnabledAlarm());
    for (auto& e : all) e->enabled = false;
    EXPECT_FALSE(store.getEnabledEntries().has_value());  // nothing, not an empty list
    EXPECT_FALSE(store.haveEnabledAlarm());
}

// The first store works inside its own scope, so the file it leaves is read back by a store built
// afterwards.
TEST_F(AlarmStoreTest, TheFileIsAKeyedArchiveOfAlarmsWithTheirPlaces) {
    {
        AlarmManager store;
        EXPECT_EQ(store.getEntryCount(), 0u);
        // Building a store with no file does not create one; the first add does.
        EXPECT_FALSE(std::filesystem::exists(AlarmManager::filePath()));
        store.addEntry(alarm("体育西路", 0));
        auto off = alarm("天河客运站", 5000);
        off->enabled = false;
        off->alarmDistance = 2500;
        off->soundIndex = 5;
        store.addEntry(off);
        // Edits through the setters wait for the next save.
        store.getEntryWithIndex(0)->alarmDistance = 500;
        // A store built now reads the file, which still has the 1000 from the last add.
        EXPECT_EQ(AlarmManager().getEntryWithIndex(0)->alarmDistance, 1000u);
        // The explicit save is what writes the 500 checked below.
        ASSERT_TRUE(store.save());
    }
    // The file is "alarmDataFile" directly under the documents directory set in SetUp.
    EXPECT_EQ(AlarmManager::filePath(), docs.path() / "alarmDataFile");

    AlarmManager back;
    ASSERT_EQ(back.getEntryCount(), 2u);
    struct Want {
        const char* name;
        double metres;
        uint32_t distance, sound;
        bool enabled;
    };
    const Want want[] = {{"体育西路", 0, 500, 0, true}, {"天河客运站", 5000, 2500, 5, false}};
    for (size_t i = 0; i < 2; ++i) {
        auto e = back.getEntryWithIndex(i);
        EXPECT_EQ(e->station->name, want[i].name);
        // Coordinates are compared exactly, so the archive round-trips the floats bit for bit.
        EXPECT_EQ(e->station->latlon.x, north(want[i].metres).x);
        EXPECT_EQ(e->station->latlon.y, north(want[i].metres).y);
        EXPECT_EQ(e->alarmDistance, want[i].distance);
        EXPECT_EQ(e->soundIndex, want[i].sound);
        EXPECT_EQ(e->enabled, want[i].enabled);
    }

    // The stored form: a binary property list whose top is the list of "AlarmEntry" records of
    // exactly four properties, each station a "Place".
    auto bytes = kit::readFile(AlarmManager::filePath());
    ASSERT_TRUE(bytes);
    // The first eight bytes are the binary property-list header.
    EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 8), "bplist00");
    auto plist = kit::parsePropertyList(*bytes);
    ASSERT_TRUE(plist);
    // The alarms sit under the "$top" key of the parsed archive, as an array.
    const kit::PlistValue* top = plist->find("$top");
    ASSERT_TRUE(top && top->array());
    ASSERT_EQ(top->array()->size(), 2u);
    for (const kit::PlistValue& record : *top->array()) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : *record.dictionary()) keys.push_back(key);
        // Each record has "$class" and the four alarm properties, in this order as the parsed
        // dictionary is iterated.
        EXPECT_EQ(keys, (std::vector<std::string>{"$class", "alarmDistance", "soundIndex", "station", "enabled"}));
        EXPECT_EQ(*record.find("$class")->string(), "AlarmEntry");
        EXPECT_EQ(*record.find("station")->find("$class")->string(), "Place");
    }
}

TEST_F(AlarmStoreTest, AFileThatDoesNotDecodeLeavesTheListAbsentUntilTheFirstAdd) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // A well-formed archive whose top is a list, but of Place records rather than alarms.
    const std::optional<std::vector<uint8_t>> placeArchive =
        kit::archiveData(kit::ArchiveValue::Array{kit::ArchiveValue(std::make_shared<Place>("x", kit::Point{1, 1}))});
    ASSERT_TRUE(placeArchive);
    // A well-formed archive whose top is a single string, not a list.
    const std::optional<std::vector<uint8_t>> notAList = kit::archiveData(kit::ArchiveValue("alarms"));
    ASSERT_TRUE(notAList);
    const Case cases[] = {
        {"empty file", ""},
        {"text", "not an archive"},
        {"cut binary list", "bplist00\xd1\x01\x02"},
        {"the old plain list", "<plist><array><dict><key>station</key><string>A</string></dict></array></plist>"},
        {"a list of places", std::string(placeArchive->begin(), placeArchive->end())},
        {"a text at the top", std::string(notAList->begin(), notAList->end())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(kit::writeFileAtomically(AlarmManager::filePath(), std::string_view(c.bytes)));
        AlarmManager store;
        // Only the list of places yields a list, and that list is empty; every other case leaves
        // no list.
        const bool listOfPlaces = std::string(c.what) == "a list of places";
        // A list whose records are not alarms reads as an empty list; anything else as none.
        EXPECT_EQ(store.alarmEntryList().has_value(), listOfPlaces);
        EXPECT_EQ(store.getEntryCount(), 0u);
        EXPECT_FALSE(store.getEnabledEntries());
        EXPECT_FALSE(store.haveEnabledAlarm());
        EXPECT_EQ(store.getEntryWithIndex(0), nullptr);
        // Removing from an absent list does nothing, and saving it reports success without
        // writing, so the damaged bytes stay as they were.
        store.removeEntry(alarm("A", 0));
        EXPECT_TRUE(store.save());
        // The list-of-places case may be written back as an empty list, so its bytes are not
        // compared.
        if (!listOfPlaces) {
            EXPECT_EQ(fileBytes(), c.bytes);  // nothing was written over it
        }

        // The first add creates the list and saves it over the damaged file, so a store built
        // afterwards reads one alarm.
        store.addEntry(alarm("A", 0));
        AlarmManager again;
        ASSERT_EQ(again.getEntryCount(), 1u);
        EXPECT_EQ(again.getEntryWithIndex(0)->station->name, "A");
    }
}

// Removal finds the entry by identity and saves at once.
TEST_F(AlarmStoreTest, RemovingTakesThatVeryAlarmAndSaves) {
    AlarmManager store;
    auto a = alarm("A", 0), b = alarm("B", 0);
    store.addEntry(a);
    store.addEntry(b);
    // This alarm is equal to `a` in every field but is another object, so nothing goes.
    store.removeEntry(alarm("A", 0));  // an equal alarm, another object
    EXPECT_EQ(store.getEntryCount(), 2u);
    store.removeEntry(a);
    // With `a` gone, `b` moves up to index 0.
    EXPECT_EQ(store.indexOfEntry(b), 0u);
    AlarmManager back;
    ASSERT_EQ(back.getEntryCount(), 1u);
    EXPECT_EQ(back.getEntryWithIndex(0)->station->name, "B");
}

TEST_F(AlarmStoreTest, OneToneAtATimeAndNoneOutsideTheList) {
    // Six tones and five distances in 500 m steps; the list screen's index choices map onto these
    // vectors.
    ASSERT_EQ(AlarmEntry::getSoundList().size(), 6u);
    EXPECT_EQ(AlarmEntry::getDistanceList(), (std::vector<uint32_t>{500, 1000, 1500, 2000, 2500}));
    // Each tone is looked up as name.ext under "sounds" in the resources directory.
    for (const auto& [name, ext] : AlarmEntry::getSoundList())
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(testing_support::sourceResources()) / "sounds" /
                                                     (name + "." + ext)))
            << name;

    // Starting tone 3 while tone 2 plays disposes tone 2, so only one sound is ever alive.
    AlarmEntry::playSoundWithSoundIndex(2);
    const kit::SoundId first = AlarmEntry::currentSoundId();
    // A current id of 0 means no tone is playing.
    ASSERT_NE(first, 0u);
    AlarmEntry::playSoundWithSoundIndex(3);
    const kit::SoundId second = AlarmEntry::currentSoundId();
    EXPECT_NE(second, first);
    EXPECT_EQ(sounds->liveSounds(), 1u);
    const auto& log = sounds->log;
    // The recorder logs "dispose <id>" when a sound is released, which shows the first tone was
    // let go.
    EXPECT_NE(std::find(log.begin(), log.end(), "dispose " + std::to_string(first)), log.end());

    // Finishing plays out and releases it; stopping again is harmless.
    EXPECT_TRUE(sounds->finishPlaying(second));
    EXPECT_EQ(AlarmEntry::currentSoundId(), 0u);
    EXPECT_EQ(sounds->liveSounds(), 0u);
    // Stopping with nothing playing is allowed and changes nothing.
    AlarmEntry::stopSound();

    // Indexes 6 and 99 are past the six tones: nothing is played and the recorder's log does not
    // grow.
    for (size_t index : {size_t{6}, size_t{99}}) {
        const size_t before = sounds->log.size();
        AlarmEntry::playSoundWithSoundIndex(index);
        EXPECT_EQ(AlarmEntry::currentSoundId(), 0u);
        EXPECT_EQ(sounds->log.size(), before) << index;
    }
}

}  // namespace
