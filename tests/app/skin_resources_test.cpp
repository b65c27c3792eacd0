// Checks the shipped skin table, skin images and map icons.
#include <gtest/gtest.h>

#include <filesystem>

#include "context/skin_config_manage.h"
#include "kit/base/plist.h"
#include "kit/gfx/image.h"
#include "tests/support/source_paths.h"

namespace {

namespace fs = std::filesystem;
const fs::path kResources = testing_support::sourceResources();

struct MarkerRun {
    int count = 0, start = -1, end = -1;
};

// Marker runs along one frame line: pixel (x0 + i*dx, y0 + i*dy) for i in [0, n).
MarkerRun markerRuns(const kit::Image& img, int x0, int y0, int dx, int dy, int n) {
    MarkerRun run;
    bool inRun = false;
    for (int i = 0; i < n; ++i) {
        uint32_t p = img.pixel(x0 + i * dx, y0 + i * dy);
        bool marker = p == 0xFF000000u;
        // Any other frame pixel must be fully transparent, so it cannot be mistaken for one.
        EXPECT_TRUE(marker || (p >> 24) == 0) << img.name() << " frame pixel " << i;
        if (marker && !inRun) {
            ++run.count;
            run.start = i;
        }
        if (marker) run.end = i;
        inRun = marker;
    }
    return run;
}

TEST(SkinResources, EveryIconExistsAndNinePatchMarkersAreValid) {
    for (const char* folder : {"mapIcon", "mapIconX2"}) {
        for (int i = 0; i < kMapIconCount; ++i) {
            const fs::path file = kResources / "qxmap-icon.bundle" / folder / mapIconNames()[i];
            auto img = kit::Image::fromFile(file.string());
            ASSERT_TRUE(img) << file;
            if (i < kFirstNinePatchIcon) continue;
            const int w = img->pixelWidth(), h = img->pixelHeight();
            MarkerRun left = markerRuns(*img, 0, 0, 0, 1, h);
            MarkerRun top = markerRuns(*img, 0, 0, 1, 0, w);
            MarkerRun right = markerRuns(*img, w - 1, 0, 0, 1, h);
            MarkerRun bottom = markerRuns(*img, 0, h - 1, 1, 0, w);
            for (const MarkerRun& r : {left, top, right, bottom}) {
                EXPECT_EQ(r.count, 1) << file;
                EXPECT_GE(r.start, 1) << file;  // never on a corner
            }
            EXPECT_LE(left.end, h - 2) << file;
            EXPECT_LE(top.end, w - 2) << file;
            // The stretch span overlaps the content span on both axes.
            EXPECT_GT(std::min(top.end, bottom.end) - std::max(top.start, bottom.start), 0);
            EXPECT_GT(std::min(left.end, right.end) - std::max(left.start, right.start), 0);
        }
    }
}

TEST(SkinResources, TableNamesImagesAtBothResolutions) {
    auto table = kit::readPropertyList(kResources / "defaultSkin");
    ASSERT_TRUE(table && table->dictionary());
    EXPECT_GT(table->dictionary()->size(), 300u);
    for (const auto& [key, value] : *table->dictionary()) {
        ASSERT_TRUE(value.string()) << key;
        auto one = kit::Image::fromFile((kResources / "images.bundle/images" / *value.string()).string());
        auto two = kit::Image::fromFile((kResources / "images.bundle/imagesx2" / *value.string()).string());
        ASSERT_TRUE(one && two) << key;
        EXPECT_EQ(two->pixelWidth(), 2 * one->pixelWidth()) << key;
        EXPECT_EQ(two->pixelHeight(), 2 * one->pixelHeight()) << key;
    }
    for (const char* key : {"returnImage", "returnPressImage", "left2WordsButtonImage",
                            "left4WordsButtonImage", "right2WordsButtonImage",
                            "right4WordsButtonImage", "right4WordsMapButtonImage",
                            "navigationBarBackground7Image", "navigationBarBackgroundImage",
                            "lineImage", "列表选中", "hotLevel10Image", "loadingView2Image"}) {
        EXPECT_TRUE(table->find(key)) << key;
    }
}

// Images whose size the screens take as they come: a wrong size shows as a band over a button
// or a line shorter than its bar.
TEST(SkinResources, ImagesLaidOutAtTheirOwnSizeFitWhereTheyGo) {
    struct Case {
        const char* key;
        int width, height;  // points; 0: any
    };
    const Case cases[] = {
        {"boxViewHlineImage", 320, 1},           // along the bottom of a 50-high popup title bar
        {"navigationBarGapLine1Image", 1, 48},   // between the map bar's 48-high buttons
        {"navigationBarGapLine2Image", 1, 48},
        {"searchLineImage", 30, 30},             // the route button's icon beside its title
        {"searchLocalImage", 30, 30},
        {"borderImage", 40, 40},                 // a place detail block: caps of 18 and a middle
        {"xuXianImage", 320, 1},                 // a dotted separator under a row
        // Icons beside a two-character title in an 80-point button of a detail screen's bar.
        {"arroundSearchButtonImage", 24, 24},
        {"bookMarkButtonImage", 24, 24},
        {"cancelBookmarkImage", 24, 24},
        {"sendMessageButtonImage", 24, 24},
        {"debugButtonImage", 24, 24},
        {"groupTagImage", 16, 16},               // tag icons beside a 17-point name
        {"couponTagImage", 16, 16},
        {"busStationsImage", 40, 30},            // stretched right of a left cap of 15
        {"hotLevel5Image", 80, 16},              // the popularity in a 16-high row of a 90-point place row
        {"renMinBiImage", 20, 22},               // ends a package's price; the booking button 4 below fits the row
        {"mianYuYueImage", 20, 20},              // on a deal's 15-point price line
        {"3DImage", 16, 16},                     // 8 right of a show time in a 73-point column
    };
    for (const Case& c : cases) {
        auto image = kit::Image::fromFile((kResources / "images.bundle/images" / (std::string(c.key) + ".png")).string());
        ASSERT_TRUE(image) << c.key;
        if (c.width) { EXPECT_EQ(image->pixelWidth(), c.width) << c.key; }
        if (c.height) { EXPECT_EQ(image->pixelHeight(), c.height) << c.key; }
    }
    // The map bar's button art stretches from its middle column: every row is one colour across,
    // so no seam shows down a button.
    for (const char* key : {"navigationBarBgImage", "navigationBarBgPressImage"}) {
        auto image = kit::Image::fromFile((kResources / "images.bundle/imagesx2" / (std::string(key) + ".png")).string());
        ASSERT_TRUE(image) << key;
        for (int y = 0; y < image->pixelHeight(); ++y)
            for (int x = 1; x < image->pixelWidth(); ++x)
                ASSERT_EQ(image->pixel(x, y), image->pixel(0, y)) << key << " at " << x << "," << y;
    }
    // The shadow strip under a bar lets what lies under it show: faint at the top, gone at the
    // bottom.
    auto shadow = kit::Image::fromFile((kResources / "images.bundle/imagesx2/shadowImage.png").string());
    ASSERT_TRUE(shadow);
    EXPECT_LE(shadow->pixelHeight(), 12);
    EXPECT_LT(shadow->pixel(0, 0) >> 24, 0x80u);
    EXPECT_LT(shadow->pixel(0, shadow->pixelHeight() - 1) >> 24, 0x10u);
}

// On a result map the place searched around, the current result and the other results are told
// apart at a glance: no two of their pictures are the same.
TEST(SkinResources, ResultMapPinsDiffer) {
    const char* keys[] = {"basePlaceImage", "placePoiImage", "poiImage"};
    std::vector<std::vector<uint32_t>> pixels;
    for (const char* key : keys) {
        auto image = kit::Image::fromFile((kResources / "images.bundle/imagesx2" / (std::string(key) + ".png")).string());
        ASSERT_TRUE(image) << key;
        pixels.push_back(image->pixels());
    }
    for (size_t i = 0; i < pixels.size(); ++i)
        for (size_t j = i + 1; j < pixels.size(); ++j) EXPECT_NE(pixels[i], pixels[j]) << keys[i] << " " << keys[j];
}

TEST(SkinResources, ShippedSkinLoadsEveryIcon) {
    SkinEnvironment env;
    env.screenScale = 2;
    env.resources = kResources;
    env.deleteTexture = [](uint32_t) {};
    SkinConfigManage skin(kResources / "defaultSkin", std::move(env));
    EXPECT_EQ(skin.iconArray().size(), 109u);
    // Indexes that name one file share one decoded picture.
    EXPECT_EQ(skin.mapIcon(0), skin.mapIcon(26));
    EXPECT_EQ(skin.mapIcon(29), skin.mapIcon(100));
    EXPECT_NE(skin.mapIcon(0), skin.mapIcon(1));
    auto image = skin.getImage("returnImage");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->scale(), 2.0f);
}

}  // namespace
