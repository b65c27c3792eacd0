/*
 * Tests SkinConfigManage against a throwaway resources folder that each test fills before it
 * builds the store. SkinFixture writes a property-list skin table, blank square PNGs whose pixel
 * side tells the files apart, and map icons under the chosen folder. It also builds a
 * SkinEnvironment that records deleted texture names into deleted_. The tests cover fixed colours,
 * image lookup across the two resolution folders, the twenty-entry cache, tablet variants, paths
 * outside the image folder, damaged tables, the icon folder chosen by scale, lost icons, the label
 * icon pool, the icon name table and ImageOftenUsed.
 */
#include "context/skin_config_manage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "context/image_often_used.h"
#include "kit/base/plist.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A resources folder with a skin table, skin images and (optionally) icons.
class SkinFixture : public ::testing::Test {
protected:
    fs::path res() const { return dir_.path(); }
    fs::path table() const { return dir_ / "defaultSkin"; }

    // Writes a blank square of pixels by pixels at scale 1, creating its folders first; tests read
    // the pixel width back to tell which file a lookup loaded.
    static void writePng(const fs::path& file, int pixels) {
        fs::create_directories(file.parent_path());
        ASSERT_TRUE(kit::Image::blank({float(pixels), float(pixels)}, 1)->writePng(file.string()));
    }
    void writeTable(const kit::PlistValue::Dictionary& entries) {
        ASSERT_TRUE(kit::writePropertyListXml(table(), kit::PlistValue(entries)));
    }
    // Several indexes share one file name, so the last index written wins: every index from 84 to
    // 100 writes ic_map_other.png, leaving it 101 pixels wide. A skipped index leaves its file
    // absent only if no other index shares the name.
    void writeIcons(const std::string& folder, std::set<int> skip = {}) {
        for (int i = 0; i < kMapIconCount; ++i) {
            if (skip.count(i)) continue;
            // Size = index + 1 so positions in the loaded list can be told apart.
            writePng(res() / "qxmap-icon.bundle" / folder / mapIconNames()[i], i + 1);
        }
    }
    // makeNinePatch is left unset here; tests that need it set it on the returned environment.
    SkinEnvironment env(float scale = 2, bool tablet = false) {
        SkinEnvironment e;
        e.screenScale = scale;
        e.isTablet = tablet;
        e.resources = res();
        // Records each texture name the store asks to delete, so tests can check which pool
        // evictions deleted a texture.
        e.deleteTexture = [this](uint32_t name) { deleted_.push_back(name); };
        return e;
    }

    testing_support::TempDir dir_;
    std::vector<uint32_t> deleted_;
};

TEST_F(SkinFixture, ColoursAreFixedAndNotReadFromTheTable) {
    // The table maps bgColor to black, yet bgColor() below still gives its fixed value, which
    // shows the getters ignore the table.
    writeTable({{"bgColor", "#000000"}});
    SkinConfigManage skin(table(), env());
    const std::vector<std::pair<kit::Color, unsigned>> cases = {
        {skin.stringShadowColor(), 0xA05100},    {skin.searchBarBackgroundColor(), 0xFF9416},
        {skin.bgColor(), 0xEBEBEB},              {skin.myPosTextColor(), 0x009FFF},
        {skin.commonYellowColor(), 0xFB5F00},    {skin.filterCellViewBgColor(), 0xFFAD0E},
        {skin.contentFontColor(), 0x8B8B8B},     {skin.cellSelectedColor(), 0xF0F0F0},
        {skin.favouriteTextColor(), 0xF84D3E},   {skin.redCharColor(), 0x810000},
    };
    for (const auto& [colour, hex] : cases) {
        EXPECT_EQ(colour, kit::Color::rgb(hex)) << std::hex << hex;
    }
    // Compared by address: these getters return references to the very colour
    // filterCellViewBgColor returns, not just an equal value.
    EXPECT_EQ(&skin.findOrangeColor(), &skin.filterCellViewBgColor());
    EXPECT_EQ(&skin.vendorInfoColor(), &skin.filterCellViewBgColor());
    EXPECT_EQ(skin.clearDataColor().a, 1.0f);
}

// both has an 8-pixel file in imagesx2 and a 4-pixel file in images. The loaded image has scale 2
// and a width of 4 points (8 / 2), so the double-resolution file won. plain exists only in images,
// so it loads at scale 1. gone is in the table but has no file.
TEST_F(SkinFixture, ImageLookupPrefersDoubleResolutionFolder) {
    writeTable({{"both", "both.png"}, {"plain", "plain.png"}, {"gone", "gone.png"}});
    writePng(res() / "images.bundle/imagesx2/both.png", 8);
    writePng(res() / "images.bundle/images/both.png", 4);
    writePng(res() / "images.bundle/images/plain.png", 6);
    SkinConfigManage skin(table(), env(1));  // scale 2.0 whatever the screen

    auto both = skin.getImage("both");
    ASSERT_TRUE(both);
    EXPECT_EQ(both->scale(), 2.0f);
    EXPECT_EQ(both->size().width, 4.0f);
    auto plain = skin.getImage("plain");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->scale(), 1.0f);
    EXPECT_EQ(skin.getImage("gone"), nullptr);
    EXPECT_EQ(skin.getImage("unknown"), nullptr);
    EXPECT_EQ(skin.getImage(""), nullptr);
    // Only both and plain were stored; the failed lookups for gone, unknown and the empty key
    // added nothing.
    EXPECT_EQ(skin.imageNameKeys().size(), 2u);  // failures are not cached
}

TEST_F(SkinFixture, CacheEvictsFirstAddedKeyAtTwentyEvenAfterHits) {
    kit::PlistValue::Dictionary entries;
    // Twenty-one keys, k0 to k20, one more than the cache holds.
    for (int i = 0; i < 21; ++i) {
        entries.emplace_back("k" + std::to_string(i), "f" + std::to_string(i) + ".png");
        writePng(res() / "images.bundle/images" / ("f" + std::to_string(i) + ".png"), 2);
    }
    writeTable(entries);
    SkinConfigManage skin(table(), env());
    auto first = skin.getImage("k0");
    for (int i = 1; i < 20; ++i) ASSERT_TRUE(skin.getImage("k" + std::to_string(i)));
    // Re-getting k0 returns the cached object and leaves it at the front of the order.
    EXPECT_EQ(skin.getImage("k0"), first);  // a hit: same object, order unchanged
    ASSERT_EQ(skin.imageNameKeys().size(), 20u);

    // Adding k20 evicts k0, the first key added, even though it was hit since. k1 becomes the
    // front, k20 the back, and the next k0 lookup decodes a new object.
    ASSERT_TRUE(skin.getImage("k20"));
    ASSERT_EQ(skin.imageNameKeys().size(), 20u);
    EXPECT_EQ(skin.imageNameKeys().front(), "k1");
    EXPECT_EQ(skin.imageNameKeys().back(), "k20");
    EXPECT_NE(skin.getImage("k0"), first);  // loaded anew
}

// On a tablet the lookup tries the key with Ipad appended: bar becomes barIpad, the 5-pixel file.
// A phone gets the 3-pixel bar. An empty key gives null even on a tablet.
TEST_F(SkinFixture, TabletVariantAppendsIpad) {
    writeTable({{"bar", "bar.png"}, {"barIpad", "barIpad.png"}});
    writePng(res() / "images.bundle/images/bar.png", 3);
    writePng(res() / "images.bundle/images/barIpad.png", 5);
    SkinConfigManage phone(table(), env(2, false));
    SkinConfigManage tablet(table(), env(2, true));
    EXPECT_EQ(phone.getImageWithDevInfo("bar")->pixelWidth(), 3);
    EXPECT_EQ(tablet.getImageWithDevInfo("bar")->pixelWidth(), 5);
    EXPECT_EQ(tablet.getImageWithDevInfo(""), nullptr);
}

TEST_F(SkinFixture, FileNamesLeavingTheImageFolderAreRefused) {
    writePng(res() / "secret.png", 2);
    // The relative path climbs out of images.bundle, and the absolute one points straight at the
    // file. The file exists in both cases, yet both lookups must return null.
    writeTable({{"up", "../secret.png"}, {"abs", (res() / "secret.png").string()}});
    SkinConfigManage skin(table(), env());
    EXPECT_EQ(skin.getImage("up"), nullptr);
    EXPECT_EQ(skin.getImage("abs"), nullptr);
}

TEST_F(SkinFixture, MissingOrDamagedTableGivesEmptyStore) {
    // An empty path makes initWithFile return null rather than an empty store.
    EXPECT_EQ(SkinConfigManage::initWithFile("", env()), nullptr);
    // Cases: an empty file, XML cut off mid-key, binary bytes, and a well-formed plist whose root
    // is an array rather than a dictionary. Each still builds a store that finds nothing.
    for (const std::string bytes : {"", "<plist><dict><key>a", "\x00\xff garbage", "<plist><array/></plist>"}) {
        std::ofstream(table(), std::ios::binary) << bytes;
        SkinConfigManage skin(table(), env());
        EXPECT_EQ(skin.getImage("a"), nullptr);
        EXPECT_FALSE(skin.skinFileName("a"));
    }
    // No icons were written and the table is absent, so the icon list is empty; readMapIconIndex
    // gives null both below zero and at 109, one past the table.
    SkinConfigManage none(res() / "absent", env());
    EXPECT_EQ(none.iconArray().size(), 0u);
    EXPECT_EQ(none.readMapIconIndex(-1), nullptr);
    EXPECT_EQ(none.readMapIconIndex(109), nullptr);
}

TEST_F(SkinFixture, IconFolderFollowsScreenScale) {
    writeTable({});
    writeIcons("mapIcon");
    // A scale of 1.5 still takes the single-resolution folder and finds all 109 icons written
    // there. A scale of 1.6 takes mapIconX2, which this test leaves empty, so no icons load.
    SkinConfigManage low(table(), env(1.5f));
    EXPECT_EQ(low.defaultIconPath().filename(), "mapIcon");
    EXPECT_EQ(low.iconArray().size(), 109u);
    SkinConfigManage high(table(), env(1.6f));
    EXPECT_EQ(high.defaultIconPath().filename(), "mapIconX2");
    EXPECT_EQ(high.iconArray().size(), 0u);
}

TEST_F(SkinFixture, LostIconsLeaveTheirIndexEmptyAndMoveNoOther) {
    writeTable({});
    // Indexes 5, 50 and 102 lose their files, leaving 106 of the 109 to load.
    writeIcons("mapIcon", {5, 50, 102});
    SkinEnvironment e = env(1);
    std::vector<int> madeFrom;
    // Recovers each icon's index from its width (index + 1) and returns an empty drawable, so the
    // test sees only which icons were passed in.
    e.makeNinePatch = [&](const std::shared_ptr<kit::Image>& img) {
        madeFrom.push_back(img->pixelWidth() - 1);
        return std::shared_ptr<qxNinePatchDrawable>();
    };
    SkinConfigManage skin(table(), std::move(e));
    EXPECT_EQ(skin.iconArray().size(), 106u);
    EXPECT_EQ(skin.mapIcon(5), nullptr);
    ASSERT_TRUE(skin.mapIcon(6));
    // Index 6 still holds the 7-pixel icon, so losing index 5 shifted nothing.
    EXPECT_EQ(skin.mapIcon(6)->pixelWidth() - 1, 6);
    EXPECT_EQ(skin.mapIcon(108)->pixelWidth() - 1, 108);
    EXPECT_EQ(skin.mapIcon(109), nullptr);
    // Every nine-patch keeps its slot; the lost one is made into nothing.
    EXPECT_EQ(madeFrom, (std::vector<int>{101, 103, 104, 105, 106, 107, 108}));
    EXPECT_EQ(skin.ninePatchArray().size(), 8u);
}

TEST_F(SkinFixture, LabelIconPoolDeletesEvictedTexturesButNotZero) {
    writeTable({});
    SkinConfigManage skin(table(), env());
    auto& pool = skin.mapIconPool();
    // An empty pool reports a size of 108.
    EXPECT_EQ(pool.size(), 108);
    pool.setObject(0u, "zero");
    // Together with zero, this makes 109 entries, one more than 108, so the first entry, name
    // zero, is evicted, and no delete is made for it.
    for (uint32_t i = 1; i <= 108; ++i) pool.setObject(i, "t" + std::to_string(i));
    EXPECT_TRUE(deleted_.empty());  // the zero name was evicted without a delete
    // The next entry evicts name 1, the first one with a real texture, and that is the only
    // delete.
    pool.setObject(200u, "more");
    EXPECT_EQ(deleted_, (std::vector<uint32_t>{1}));
}

TEST(SkinIconTable, HasTheFullTable) {
    const auto& names = mapIconNames();
    ASSERT_EQ(names.size(), 109u);
    EXPECT_EQ(names[0], "ic_map_other.png");
    EXPECT_EQ(names[32], "ic_map_bus_station.png");
    EXPECT_EQ(names[83], "ic_map_subway_wuxi.png");
    for (int i = 84; i <= 100; ++i) EXPECT_EQ(names[i], "ic_map_other.png");
    EXPECT_EQ(names[101], "ic_map_county.9.png");
    EXPECT_EQ(names[108], "ic_map_x.9.png");
    // Only the eight names from index 101 on end in .9.png; the names from 84 to 100 repeat index
    // 0's.
    for (int i = 0; i < 109; ++i) EXPECT_EQ(names[i].ends_with(".9.png"), i >= 101) << i;
}

TEST_F(SkinFixture, OftenUsedImagesChooseNavigationBarByVersion) {
    writeTable({{"returnImage", "r.png"},
                {"navigationBarBackground7Image", "n7.png"},
                {"navigationBarBackgroundImage", "n6.png"}});
    writePng(res() / "images.bundle/images/r.png", 2);
    writePng(res() / "images.bundle/images/n7.png", 7);
    writePng(res() / "images.bundle/images/n6.png", 6);
    SkinConfigManage skin(table(), env());
    // Version 7 takes navigationBarBackground7Image, the 7-pixel file, made stretchable with caps
    // of 1 and 1. Version 6 below takes the 6-pixel navigationBarBackgroundImage.
    ImageOftenUsed seven(skin, 7);
    ASSERT_TRUE(seven.navigationBarBackgroundImage);
    EXPECT_EQ(seven.navigationBarBackgroundImage->pixelWidth(), 7);
    EXPECT_EQ(seven.navigationBarBackgroundImage->leftCapWidth(), 1);
    EXPECT_EQ(seven.navigationBarBackgroundImage->topCapHeight(), 1);
    EXPECT_TRUE(seven.returnImage);
    // lineImage has no table entry here, so it stays null while returnImage loads.
    EXPECT_FALSE(seven.lineImage);
    ImageOftenUsed six(skin, 6);
    EXPECT_EQ(six.navigationBarBackgroundImage->pixelWidth(), 6);
}

}  // namespace
