/*
 * Tests the archiving base class and the newest-first object list that is saved to a file. They
 * use a PlaceRecord with four optional properties and a PlaceList that points the list at a file
 * in a temporary folder. A fresh PlaceList made over the same file reads what earlier instances
 * wrote. That is how the tests check that changes reach the file, and that a damaged or foreign
 * file gives an empty list.
 */
#include "context/coder_base_class.h"
#include "context/singleton_base_manager.h"

#include "kit/base/paths.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using testing_support::TempDir;

// Records are equal when their names match. addr, location and addr1 take no part in the
// comparison, which is what removal matches on.
class PlaceRecord : public CoderBaseClass {
public:
    std::optional<std::string> name, addr, addr1;
    std::optional<kit::Point> location;

    std::string archiveClassName() const override { return "PlaceRecord"; }
    // The order given here is the order of the keys in the coder.
    std::vector<kit::ArchiveProperty> archiveProperties() override {
        return {kit::archived("name", name), kit::archived("addr", addr),
                kit::archived("location", location), kit::archived("addr1", addr1)};
    }
    bool isEqual(const kit::Archivable& other) const override {
        auto* o = dynamic_cast<const PlaceRecord*>(&other);
        return o && o->name == name;
    }
};

std::shared_ptr<PlaceRecord> place(const std::string& name) {
    auto r = std::make_shared<PlaceRecord>();
    r->name = name;
    r->addr = name + " road";
    r->location = kit::Point{116.5f, 39.75f};
    return r;
}

class PlaceList : public SingletonBaseManager {
public:
    explicit PlaceList(std::filesystem::path file) : file_(std::move(file)) {
        // Registers PlaceRecord under its archive class name, so records can be rebuilt when the
        // file is read.
        kit::ArchiveClasses::add<PlaceRecord>("PlaceRecord");
    }
    // Points objectDataPath at the file passed to the constructor.
    void setDataPath() override { objectDataPath = file_; }

private:
    std::filesystem::path file_;
};

std::vector<std::string> names(const SingletonBaseManager& list) {
    std::vector<std::string> out;
    for (size_t i = 0; i < list.getAllObjectCount(); ++i)
        out.push_back(std::dynamic_pointer_cast<PlaceRecord>(list.getObjectWithIndex(i))->name.value_or("?"));
    return out;
}

TEST(CoderBaseClassTest, ArchivesExactlyTheDeclaredPropertiesAndMissingOnesReadAsNothing) {
    auto a = place("A");
    CoderBaseClass::Coder coder;
    a->encodeWithCoder(coder);
    std::vector<std::string> keys;
    for (const auto& [k, v] : coder) keys.push_back(k);
    EXPECT_EQ((std::vector<std::string>{"name", "addr", "location", "addr1"}), keys);

    // Removing the second entry drops addr, following the declared order.
    coder.erase(coder.begin() + 1);  // no "addr"
    PlaceRecord b;
    // The stale value shows that a missing key clears the property rather than keeping it.
    b.addr = "stale";
    b.initWithCoder(coder);
    EXPECT_EQ("A", b.name);
    EXPECT_FALSE(b.addr);
    EXPECT_EQ(kit::Point({116.5f, 39.75f}), b.location);
}

TEST(SingletonBaseManagerTest, ListRoundTripsNewestFirstAndStaysEqualToItsFile) {
    TempDir dir;
    auto file = dir / "popularPlaceObjectListData";
    auto list = SingletonBaseManager::make<PlaceList>(file);
    EXPECT_EQ(0u, list->getAllObjectCount());
    list->addObject(place("A"));
    list->addObject(place("B"));
    // A null object adds nothing: the list still holds B and A, and index 2 gives nothing.
    list->addObject(nullptr);
    EXPECT_EQ((std::vector<std::string>{"B", "A"}), names(*list));
    EXPECT_FALSE(list->getObjectWithIndex(2));

    auto reread = SingletonBaseManager::make<PlaceList>(file);
    EXPECT_EQ((std::vector<std::string>{"B", "A"}), names(*reread));
    auto first = std::dynamic_pointer_cast<PlaceRecord>(reread->getObjectWithIndex(1));
    EXPECT_EQ("A road", first->addr);
    EXPECT_FALSE(first->addr1);

    // A second A sits alongside the first, and removing by an equal record takes both out.
    // Removing the absent Z and then clearing leave an empty file.
    list->addObject(place("A"));
    list->removeObject(place("A"));  // every equal record goes
    EXPECT_EQ((std::vector<std::string>{"B"}), names(*SingletonBaseManager::make<PlaceList>(file)));
    list->removeObject(place("Z"));
    list->removeAllObject();
    EXPECT_EQ(0u, SingletonBaseManager::make<PlaceList>(file)->getAllObjectCount());
}

TEST(SingletonBaseManagerTest, DamagedOrForeignArchivesGiveAnEmptyListAndAreKeptAside) {
    TempDir dir;
    auto file = dir / "historyLineObjectListData";
    {
        auto list = SingletonBaseManager::make<PlaceList>(file);
        list->addObject(place("A"));
    }
    auto bytes = *kit::readFile(file);
    // Cutting the file in half makes it unreadable as an archive.
    bytes.resize(bytes.size() / 2);
    ASSERT_TRUE(kit::writeFileAtomically(file, bytes));

    auto list = SingletonBaseManager::make<PlaceList>(file);
    EXPECT_EQ(0u, list->getAllObjectCount());
    auto aside = dir / "historyLineObjectListData.damaged";
    // The damaged bytes are moved aside unchanged under a .damaged suffix, and later changes are
    // written fresh to the original file.
    EXPECT_EQ(bytes, kit::readFile(aside));
    list->addObject(place("C"));
    EXPECT_EQ((std::vector<std::string>{"C"}), names(*SingletonBaseManager::make<PlaceList>(file)));

    // A well-formed archive whose root is not a list.
    ASSERT_TRUE(kit::archiveToFile(file, kit::ArchiveValue("not a list")));
    EXPECT_EQ(0u, SingletonBaseManager::make<PlaceList>(file)->getAllObjectCount());
}

}  // namespace
