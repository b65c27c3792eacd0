// Checks the drawn skin artwork: telling icons read as their glyph on their family's badge at both
// scales, stretchable backgrounds keep their corners, and every image key the code names exists.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "context/skin_config_manage.h"
#include "kit/base/plist.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "render/labels/nine_patch_drawable.h"
#include "tests/support/source_paths.h"

namespace {

namespace fs = std::filesystem;
const fs::path kResources = testing_support::sourceResources();

constexpr uint32_t kWhite = 0xFFFFFFFF, kTransit = 0xFF1E7BE0, kFood = 0xFFF57C00,
                   kLodging = 0xFF8E44AD;

int distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {24, 16, 8, 0})
        d += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    return d;
}

bool near(uint32_t a, uint32_t b, int tolerance = 24) {
    for (int shift : {24, 16, 8, 0}) {
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    }
    return true;
}

// The skin image or map icon file at scale 1 or 2.
fs::path artFile(const std::string& key, int scale) {
    if (key.starts_with("ic_map_")) {
        return kResources / "qxmap-icon.bundle" / (scale == 2 ? "mapIconX2" : "mapIcon") / key;
    }
    auto table = kit::readPropertyList(kResources / "defaultSkin");
    const kit::PlistValue* file = table ? table->find(key) : nullptr;
    if (!file || !file->string()) return {};
    return kResources / "images.bundle" / (scale == 2 ? "imagesx2" : "images") / *file->string();
}

struct GlyphProbe {
    const char* key;
    int width, height;  // points
    uint32_t glyph;     // colour of the glyph's pixels
    uint32_t badge;     // colour behind the glyph, at (badgeX, badgeY) of the size
    double badgeX, badgeY;
};

TEST(SkinArtwork, TellingIconsShowTheirGlyphOnTheirBadgeAtBothScales) {
    const GlyphProbe probes[] = {
        {"ic_map_subway.png", 20, 20, kWhite, kTransit, 0.5, 0.15},
        {"ic_map_dining.png", 20, 20, kWhite, kFood, 0.5, 0.15},
        {"ic_map_hotel.png", 20, 20, kWhite, kLodging, 0.5, 0.15},
        {"busButtonImage", 55, 30, kTransit, kWhite, 0.1, 0.5},
        // Selected: the same glyph, white, on the filled button.
        {"busButtonSelectedImage", 55, 30, kWhite, kTransit, 0.1, 0.5},
    };
    for (const GlyphProbe& p : probes) {
        for (int scale : {1, 2}) {
            SCOPED_TRACE(std::string(p.key) + " at scale " + std::to_string(scale));
            auto img = kit::Image::fromFile(artFile(p.key, scale).string());
            ASSERT_TRUE(img);
            EXPECT_EQ(img->pixelWidth(), p.width * scale);
            EXPECT_EQ(img->pixelHeight(), p.height * scale);
            EXPECT_TRUE(near(
                img->pixel(int(p.badgeX * img->pixelWidth()), int(p.badgeY * img->pixelHeight())),
                p.badge));
            // The glyph covers a quarter or more of the middle of the badge: pixels nearer its
            // colour.
            const int side = std::min(img->pixelWidth(), img->pixelHeight());
            const int x0 = img->pixelWidth() / 2 - side / 5, y0 = img->pixelHeight() / 2 - side / 5;
            int inGlyph = 0, all = 0;
            for (int y = y0; y < y0 + side * 2 / 5; ++y) {
                for (int x = x0; x < x0 + side * 2 / 5; ++x, ++all)
                    inGlyph +=
                        distance(img->pixel(x, y), p.glyph) < distance(img->pixel(x, y), p.badge);
            }
            EXPECT_GT(inGlyph * 4, all) << inGlyph << " of " << all;
        }
    }
}

// Corner blocks of n × n pixels of two pictures match.
void expectSameCorners(const kit::Image& a, const kit::Image& b, int n) {
    for (int corner = 0; corner < 4; ++corner) {
        const bool right = corner & 1, bottom = corner & 2;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const int ax = right ? a.pixelWidth() - 1 - x : x,
                          ay = bottom ? a.pixelHeight() - 1 - y : y;
                const int bx = right ? b.pixelWidth() - 1 - x : x,
                          by = bottom ? b.pixelHeight() - 1 - y : y;
                ASSERT_TRUE(near(a.pixel(ax, ay), b.pixel(bx, by), 3))
                    << a.name() << " corner " << corner << " pixel " << x << "," << y;
            }
        }
    }
}

TEST(SkinArtwork, StretchedBackgroundsKeepTheirCorners) {
    // Skin backgrounds the screens stretch from their caps (points), drawn at four times their
    // size.
    const struct {
        const char* key;
        int leftCap, topCap;
    } backgrounds[] = {{"confirmImage", 30, 15}, {"mapTipViewBackgroundImage", 6, 7}};
    for (const auto& bg : backgrounds) {
        auto source = kit::Image::fromFile(artFile(bg.key, 2).string(), 2);
        ASSERT_TRUE(source) << bg.key;
        const kit::Size big{source->size().width * 4, source->size().height * 4};
        kit::ImageContext ic(big, 2);
        ic.context().drawImage(*source->stretchable(bg.leftCap, bg.topCap), kit::Rect({0, 0}, big));
        auto drawn = ic.image();
        ASSERT_TRUE(drawn);
        expectSameCorners(*source->named(bg.key), *drawn, 8);
    }
    // A road-shield label background around a text four times its own size.
    for (int scale : {1, 2}) {
        auto icon = kit::Image::fromFile(artFile("ic_map_gd.9.png", scale).string());
        ASSERT_TRUE(icon);
        auto patch = qxNinePatchDrawable::ninePatchDrawable(*icon);
        ASSERT_TRUE(patch && patch->image());
        EXPECT_LE(patch->stretchXStart(), patch->stretchXEnd());
        EXPECT_LE(patch->stretchYStart(), patch->stretchYEnd());
        auto drawn =
            patch->getImage({float(patch->innerWidth() * 4), float(patch->innerHeight() * 4)});
        ASSERT_TRUE(drawn);
        EXPECT_GE(drawn->pixelWidth(), 4 * patch->innerWidth());
        expectSameCorners(*patch->image(), *drawn, 3 * scale);
    }
}

// How screens show an image: the frame they give it (points) and the caps they stretch it with,
// or no caps where they show it as it is.
struct Use {
    const char* key;
    float width, height;
    int leftCap = -1, topCap = -1;
};

TEST(SkinArtwork, ImagesFitHowTheScreensShowThem) {
    const Use uses[] = {
        {"serviceDateCancelImage", 100, 38},       // the add-merchant panels' cancel button
        {"serviceDateOKImage", 160, 38, 10, 10},    // ... and their OK button
        {"serviceDateOKImage", 148, 38, 10, 10},    // the dish upload's buttons
        {"serviceDateCancelImage", 148, 38, 10, 10},
        {"serviceDateOKImage", 308, 44, 10, 10},    // the hotel order's submit button
        {"serviceDateOKImage", 145, 38, 9, 9},      // the login screen's buttons
        {"registerBtnImage", 145, 38, 9, 9},
        {"fullOrderBgImage", 120, 70, 2, 2},        // the full hotel's plate over its row
        {"leftTrafficButtonImage", 80, 40, 5, 5},   // the route input's travel modes
        {"photoIconImage", 76, 76},                 // the add-merchant thumbnail
        {"upgradeImage", 320, 70},                  // the More screen's upgrade banner
        {"闹铃首页背景", 96, 96},
        // The route-type switch: three segments of one size.
        {"busButtonImage", 55, 30},
        {"carButtonMiddleImage", 55, 30},
        {"footButtonImage", 55, 30},
        {"verifyCodeBgImage", 120, 38, 9, 9},       // the account forms' code button
        {"dishClassficationSelectedImage", 80, 45}, // the dish lists' chosen classification row
        {"channel_title_foodImage", 22, 22},        // a nearby channel's icon before its line
        {"carModeButtonImage", 36, 36},             // the route sheet's travel-mode icons
        {"ruzaRaduSelectSegmentImage", 90, 32},     // a segment of the bars' title switch
    };
    for (const Use& use : uses) {
        SCOPED_TRACE(std::string(use.key) + " in " + std::to_string(int(use.width)) + " x " +
                     std::to_string(int(use.height)));
        auto source = kit::Image::fromFile(artFile(use.key, 2).string(), 2);
        ASSERT_TRUE(source);
        if (use.leftCap < 0) {
            EXPECT_EQ(source->size().width, use.width);
            EXPECT_EQ(source->size().height, use.height);
            continue;
        }
        // Stretched into the frame, the picture keeps its corners whole.
        const kit::Size frame{use.width, use.height};
        kit::ImageContext ic(frame, 2);
        ic.context().drawImage(*source->stretchable(use.leftCap, use.topCap),
                               kit::Rect({0, 0}, frame));
        auto drawn = ic.image();
        ASSERT_TRUE(drawn);
        expectSameCorners(*source->named(use.key), *drawn, 12);
        // ... and shows no seam where a row was repeated: one colour down between its corners.
        for (int y = 12; y < drawn->pixelHeight() - 12; ++y)
            ASSERT_TRUE(near(drawn->pixel(12, y), drawn->pixel(12, 12), 3)) << "row " << y;
    }
}

TEST(SkinArtwork, IconsOnTheirButtonsPlatesAreBareGlyphs) {
    // The route sheet's buttons bring their own plates: an icon with a plate of its own would
    // show a button inside the button.
    for (const char* key : {"busModeButtonImage", "carModeButtonImage", "footModeButtonImage",
                            "inputModeButtonImage"}) {
        SCOPED_TRACE(key);
        auto art = kit::Image::fromFile(artFile(key, 2).string(), 2);
        ASSERT_TRUE(art);
        for (auto [x, y] : {std::pair{art->pixelWidth() / 2, 1}, {1, art->pixelHeight() / 2}})
            EXPECT_EQ(art->pixel(x, y) >> 24, 0u) << x << "," << y;
    }
}

// WCAG contrast ratio of two opaque colours.
double contrast(uint32_t a, uint32_t b) {
    auto luminance = [](uint32_t c) {
        double sum = 0;
        const double weights[] = {0.2126, 0.7152, 0.0722};
        for (int i = 0; i < 3; ++i) {
            const double v = ((c >> (16 - 8 * i)) & 0xFF) / 255.0;
            sum += weights[i] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
        }
        return sum;
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(SkinArtwork, TextsTheScreensSetOnArtReadOnIt) {
    // Art under a text whose colour the screen fixes: the middle of the art against that colour.
    const struct {
        const char* key;
        uint32_t text;
        const char* what;
    } cases[] = {
        {"verifyCodeBgImage", 0xFFFFFFFF, "the code button's white title"},
        {"verifyCodeBgImage", 0xFF8B8B8B, "its grey countdown"},
        {"dishClassficationSelectedImage", 0xFF808080, "a chosen classification's grey name"},
        {"ruzaRaduSegmentImage", 0xFFFF8000, "a title switch's orange title"},
        {"ruzaRaduSelectSegmentImage", 0xFFFFFFFF, "its chosen segment's white title"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + ": " + c.what);
        auto art = kit::Image::fromFile(artFile(c.key, 2).string(), 2);
        ASSERT_TRUE(art);
        const uint32_t middle = art->pixel(art->pixelWidth() / 2, art->pixelHeight() / 2);
        EXPECT_GE(contrast(middle | 0xFF000000u, c.text), 3.0) << std::hex << middle;
    }
}

// Image keys named as text in the screens' and services' code: each is in the skin table, with a
// file at both scales, so screens added later cannot ask for artwork that was never drawn.
TEST(SkinArtwork, EveryImageKeyTheCodeNamesHasItsFiles) {
    const fs::path source = kResources.parent_path();
    // Key-like texts anywhere, and any whole text handed to an image lookup (keys in other scripts).
    const std::regex keyText(R"re("([A-Za-z0-9_]+(Image|Img)[0-9]*)"|[iI]mage\("([^"]+)"\))re");
    std::set<std::string> keys;
    for (const char* folder : {"app", "ui", "mapscreen", "search", "transit", "account", "channels",
                               "hotel", "personal", "feedback"}) {
        if (!fs::exists(source / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(source / folder)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            for (std::sregex_iterator it(s.begin(), s.end(), keyText), end; it != end; ++it) {
                keys.insert((*it)[1].matched ? (*it)[1].str() : (*it)[3].str());
            }
        }
    }
    EXPECT_GE(keys.size(), 10u);  // the scan found the navigation bar's keys at least
    for (const std::string& key : keys) {
        for (int scale : {1, 2}) {
            const fs::path file = artFile(key, scale);
            EXPECT_TRUE(!file.empty() && fs::exists(file)) << key << " at scale " << scale;
        }
    }
}

}  // namespace
