/*
 * Tests the keyed archive by round-tripping two registered record types, Spot and Trip, through
 * bytes and files, and by inspecting the property-list layout the archiver writes. Records list
 * their fields through archiveProperties and are registered by class name in ArchiveClasses, and
 * recordAs reads them back. Damaged, mistyped or foreign input must read as nothing. A value that
 * cannot be archived must be refused without touching a file that was already written.
 */
#include "kit/base/keyed_archive.h"

#include "kit/base/plist.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using kit::ArchiveValue;

namespace {

// The order of this list is the order of keys in the stored record after the class tag, as the
// layout test checks.
struct Spot : kit::Archivable {
    std::string name;
    std::optional<std::string> addr;
    std::optional<kit::Point> location;
    std::optional<std::string> addr1;

    std::string archiveClassName() const override { return "Spot"; }
    std::vector<kit::ArchiveProperty> archiveProperties() override {
        return {kit::archived("name", name), kit::archived("addr", addr),
                kit::archived("location", location), kit::archived("addr1", addr1)};
    }
};

// A record holding other records and every other kind of field.
struct Trip : kit::Archivable {
    std::shared_ptr<Spot> start;
    std::vector<std::shared_ptr<Spot>> stops;
    bool enabled = false;
    unsigned distance = 0;
    int64_t offset = 0;
    double price = 0;
    std::optional<kit::Date> when;
    ArchiveValue::Data raw;
    ArchiveValue extra;
    // Left empty, this link ends the chain; pointing it at the same Trip makes the cycle that the
    // last test expects to be refused.
    std::shared_ptr<Trip> next;

    std::string archiveClassName() const override { return "Trip"; }
    std::vector<kit::ArchiveProperty> archiveProperties() override {
        return {kit::archived("start", start),   kit::archived("stops", stops),
                kit::archived("enabled", enabled), kit::archived("distance", distance),
                kit::archived("offset", offset), kit::archived("price", price),
                kit::archived("when", when),     kit::archived("raw", raw),
                kit::archived("extra", extra),   kit::archived("next", next)};
    }
};

// Runs during static initialisation; && stops at the first failed add, so Trip is registered only
// when Spot was, and tests assert the combined result.
const bool kRegistered = kit::ArchiveClasses::add<Spot>("Spot") && kit::ArchiveClasses::add<Trip>("Trip");

std::shared_ptr<Spot> spot(std::string name, float x, float y) {
    auto s = std::make_shared<Spot>();
    s->name = std::move(name);
    s->location = kit::Point{x, y};
    return s;
}

// A failed archive is recorded as a test failure, but an empty buffer is still returned so the
// calling test carries on.
std::vector<uint8_t> mustArchive(const ArchiveValue& v) {
    auto bytes = kit::archiveData(v);
    EXPECT_TRUE(bytes);
    return bytes.value_or(std::vector<uint8_t>{});
}

}  // namespace

TEST(KeyedArchive, ListOfRecordsRoundTripsThroughAFile) {
    ASSERT_TRUE(kRegistered);
    testing_support::TempDir tmp;
    auto a = spot("天安门", 116.397f, 39.909f);
    a->addr = "东城区";
    auto b = spot("home", 0, 0);
    b->location.reset();
    ASSERT_TRUE(kit::archiveToFile(tmp / "list", ArchiveValue::Array{a, b}));

    auto back = kit::unarchiveFile(tmp / "list");
    ASSERT_TRUE(back && back->array());
    ASSERT_EQ(back->array()->size(), 2u);
    auto a2 = (*back->array())[0].recordAs<Spot>();
    auto b2 = (*back->array())[1].recordAs<Spot>();
    ASSERT_TRUE(a2 && b2);
    EXPECT_EQ(a2->name, "天安门");
    EXPECT_EQ(a2->addr, "东城区");
    EXPECT_EQ(a2->location, (kit::Point{116.397f, 39.909f}));
    EXPECT_FALSE(a2->addr1);
    EXPECT_EQ(b2->name, "home");
    EXPECT_FALSE(b2->location);
}

TEST(KeyedArchive, RecordKeysAreExactlyTheDeclaredPropertiesInOrder) {
    auto bytes = mustArchive(ArchiveValue::Array{spot("x", 1, 2)});
    auto file = kit::parsePropertyList(bytes);
    ASSERT_TRUE(file);
    EXPECT_EQ(*file->find("$archiver")->string(), "KovraKeyedArchive");
    // $top holds the archived array, and its first element is the Spot's record dictionary.
    const auto& record = *(*file->find("$top")->array())[0].dictionary();
    std::vector<std::string> keys;
    for (const auto& e : record) keys.push_back(e.first);
    EXPECT_EQ(keys, (std::vector<std::string>{"$class", "name", "addr", "location", "addr1"}));
    // Nothing is stored as the null object, not left out.
    EXPECT_EQ(*record[2].second.find("$class")->string(), "$null");
}

TEST(KeyedArchive, EveryKindOfValueRoundTrips) {
    auto trip = std::make_shared<Trip>();
    trip->start = spot("s", 1, 2);
    trip->stops = {spot("a", 3, 4), spot("b", 5, 6)};
    trip->enabled = true;
    trip->distance = 500;
    trip->offset = -(int64_t(1) << 40);
    trip->price = 12.5;
    trip->when = kit::Date{1418263509};
    trip->raw = {0, 255, 7};
    // A user dictionary with its own $class key must come back as plain data, not be taken for a
    // record tag; its key order and its null value are kept as well.
    trip->extra = ArchiveValue::Dictionary{{"z", 1}, {"$class", "not a tag"}, {"a", nullptr}};
    // A default Trip as next: its own links stay empty, which the last checks confirm.
    trip->next = std::make_shared<Trip>();

    auto back = kit::unarchiveData(mustArchive(trip));
    ASSERT_TRUE(back);
    auto t = back->recordAs<Trip>();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->start->name, "s");
    ASSERT_EQ(t->stops.size(), 2u);
    EXPECT_EQ(t->stops[1]->location, (kit::Point{5, 6}));
    EXPECT_TRUE(t->enabled);
    EXPECT_EQ(t->distance, 500u);
    EXPECT_EQ(t->offset, -(int64_t(1) << 40));
    EXPECT_EQ(t->price, 12.5);
    EXPECT_EQ(t->when, (kit::Date{1418263509}));
    EXPECT_EQ(t->raw, (ArchiveValue::Data{0, 255, 7}));
    const auto* extra = t->extra.dictionary();
    ASSERT_TRUE(extra && extra->size() == 3);
    EXPECT_EQ((*extra)[0].first, "z");
    EXPECT_EQ(*(*extra)[1].second.string(), "not a tag");
    EXPECT_TRUE((*extra)[2].second.isNull());
    ASSERT_TRUE(t->next);
    EXPECT_FALSE(t->next->next);
    EXPECT_FALSE(t->next->start);
}

TEST(KeyedArchive, MissingOrMistypedPropertiesReadAsNothing) {
    kit::PlistValue record;
    // The record is built by hand in the archive layout so the reader gets values the archiver
    // would never write.
    record.set("$class", "Spot");
    record.set("name", 42);  // wrong type
    record.set("addr", "kept");
    record.set("unknown", "ignored");
    kit::PlistValue file;
    file.set("$archiver", "KovraKeyedArchive");
    file.set("$version", 1);
    file.set("$top", record);
    auto back = kit::unarchiveData(kit::toBinaryPropertyList(file));
    ASSERT_TRUE(back);
    auto s = back->recordAs<Spot>();
    ASSERT_TRUE(s);
    // The integer stored under name does not fail the record; the field just keeps its default
    // empty string.
    EXPECT_EQ(s->name, "");
    EXPECT_EQ(s->addr, "kept");
    EXPECT_FALSE(s->location);
    EXPECT_FALSE(s->addr1);
}

TEST(KeyedArchive, DamagedArchivesReadAsNothing) {
    auto good = mustArchive(ArchiveValue::Array{spot("a", 1, 2), spot("b", 3, 4)});
    // Wraps any top value in a header with the given archiver name and version, so each damaged
    // case differs from a good file in one place.
    auto withTop = [](kit::PlistValue top, const char* archiver = "KovraKeyedArchive",
                      int version = 1) {
        kit::PlistValue file;
        file.set("$archiver", archiver);
        file.set("$version", version);
        file.set("$top", std::move(top));
        return kit::toBinaryPropertyList(file);
    };
    kit::PlistValue unknownClass, badPoint, badDict, noTag;
    unknownClass.set("$class", "Stranger");
    badPoint.set("$class", "$point");
    badPoint.set("x", 1.0);
    badDict.set("$class", "$dict");
    // One key but no values: the two lists of the $dict disagree in length.
    badDict.set("keys", kit::PlistValue::Array{kit::PlistValue("a")});
    badDict.set("values", kit::PlistValue::Array{});
    noTag.set("name", "x");

    // In order: empty input, a good archive cut in half, a foreign archiver name, version 2, an
    // unregistered class, a $point with x but no y, the mismatched $dict, and a record with no
    // $class.
    std::vector<std::vector<uint8_t>> damaged = {
        {},
        std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2),
        withTop("x", "SomethingElse"),
        withTop("x", "KovraKeyedArchive", 2),
        withTop(unknownClass),
        withTop(badPoint),
        withTop(badDict),
        withTop(noTag),
    };
    for (size_t i = 0; i < damaged.size(); ++i) EXPECT_FALSE(kit::unarchiveData(damaged[i])) << i;

    for (size_t i = 0; i < good.size(); ++i) {  // no flipped byte may crash the reader
        auto flipped = good;
        flipped[i] ^= 0xA5;
        (void)kit::unarchiveData(flipped);
    }
}

TEST(KeyedArchive, UnarchivableValuesAreRefusedAndTheOldFileKept) {
    testing_support::TempDir tmp;
    ASSERT_TRUE(kit::archiveToFile(tmp / "list", ArchiveValue::Array{spot("old", 1, 1)}));

    auto loop = std::make_shared<Trip>();
    loop->next = loop;  // a cycle never ends: refused by the depth limit
    EXPECT_FALSE(kit::archiveData(loop));
    EXPECT_FALSE(kit::archiveToFile(tmp / "list", loop));
    // Breaking the self-reference lets shared_ptr free the Trip when the test ends.
    loop->next.reset();

    // A property named $class clashes with the key that tags each record's class, so archiving it
    // must fail.
    struct Dollar : kit::Archivable {
        std::string v;
        std::string archiveClassName() const override { return "Dollar"; }
        std::vector<kit::ArchiveProperty> archiveProperties() override {
            return {kit::archived("$class", v)};
        }
    };
    EXPECT_FALSE(kit::archiveData(std::make_shared<Dollar>()));

    // The failed archiveToFile above left the earlier one-element list in place.
    auto back = kit::unarchiveFile(tmp / "list");
    ASSERT_TRUE(back && back->array());
    EXPECT_EQ((*back->array())[0].recordAs<Spot>()->name, "old");
}
