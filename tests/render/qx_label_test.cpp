#include "render/labels/qx_label.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <bit>

#include "engine/draw/qx_render.h"
#include "gl_fixture.h"
#include "kit/gfx/image.h"
#include "kit/gfx/text_measurer.h"
#include "render/base/geo_config.h"
#include "render/labels/nine_patch_drawable.h"

namespace {

// "中山路" and "路" in GB18030.
constexpr char kZhongshanRoad[] = "\xD6\xD0\xC9\xBD\xC2\xB7";

_qx_label record(const char* text, int32_t type = 8, int32_t icon = -1, int32_t style = 1,
                 _qx_point* points = nullptr, int32_t count = 0, int32_t fontSize = 16) {
    _qx_label l{};
    l.text = text;
    l.font_color = 0x0000FF;
    l.font_stroke_color = 0xFFFFFF;  // the style's usual halo
    l.icon = icon;
    l.style = style;
    l.points = points;
    l.point_count = count;
    l.priority = 2;
    l.type = type;
    l.font_size = fontSize;
    return l;
}

// 22 x 22 nine-patch: stretch 5..16 and content 3..18 on both axes, grey inside.
std::shared_ptr<kit::Image> ninePatchPicture() {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 22, 22);
    cairo_surface_flush(s);
    auto* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    auto at = [&](int x, int y) -> uint32_t& {
        return *reinterpret_cast<uint32_t*>(data + y * stride + x * 4);
    };
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 22; ++x) at(x, y) = (x && y && x < 21 && y < 21) ? 0xFF808080u : 0;
    for (int i = 5; i <= 16; ++i) at(0, i) = at(i, 0) = 0xFF000000u;
    for (int i = 3; i <= 18; ++i) at(21, i) = at(i, 21) = 0xFF000000u;
    cairo_surface_mark_dirty(s);
    return kit::Image::fromSurface(s, 1);
}

class FakeSkin : public qxLabelIconSource {
public:
    FakeSkin() : pool(108, [this](const uint32_t& t) { evicted.push_back(t); }) {
        drawable = std::make_unique<qxNinePatchDrawable>(*ninePatchPicture());
    }
    int32_t mapIconCount() const override { return 109; }
    std::shared_ptr<kit::Image> mapIcon(int32_t) const override {
        return kit::Image::blank({10, 8});
    }
    qxNinePatchDrawable* ninePatch(int32_t index) const override {
        return index == 0 ? drawable.get() : nullptr;
    }
    qxTexturePool& mapIconPool() override { return pool; }

    std::unique_ptr<qxNinePatchDrawable> drawable;
    qxTexturePool pool;
    std::vector<uint32_t> evicted;
};

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        qxLabel::setTextMeasurer(&measurer);
        qxLabel::setIconSource(&skin);
        qxLabel::setTextPool(nullptr);
    }
    void TearDown() override {
        qxLabel::setTextMeasurer(nullptr);
        qxLabel::setIconSource(nullptr);
        qxLabel::setTextPool(nullptr);
    }
    kit::FixedTextMeasurer measurer;  // CJK 1 em, ASCII 0.5 em, lines 1.2 em
    FakeSkin skin;
};

bool isPowerOfTwo(int32_t v) { return v > 0 && std::has_single_bit(uint32_t(v)); }

}  // namespace

TEST_F(LabelTest, DecodesGb18030NamesAndRefusesBadBytes) {
    EXPECT_EQ(qxLabel::decodeName(kZhongshanRoad), "中山路");
    EXPECT_EQ(qxLabel::decodeName("Main St"), "Main St");
    EXPECT_EQ(qxLabel::decodeName("\x81\x20\xC2\xB7"), "");  // lead byte without a trail byte
    EXPECT_EQ(qxLabel::decodeName("\xD6\xD0\xC9"), "");      // cut in the middle of a character
    EXPECT_EQ(qxLabel::decodeName(nullptr), "");
    std::string huge(10000, 'a');
    EXPECT_EQ(qxLabel::decodeName(huge.c_str()), "");

    _qx_point p{5, 5, 0};
    qxLabel bad(record("\x81\x20", 8, -1, 2, &p, 1), {1, 2, 3});
    EXPECT_EQ(bad.labelName(), "");
    EXPECT_EQ(bad.size().width, 0);
}

TEST_F(LabelTest, CreationFromRecord) {
    _qx_point pts[3] = {{10, 20, 0}, {40, 20, 0}, {80, 30, 0}};
    _qx_label recs[2] = {record(kZhongshanRoad, 8, -1, 0, pts, 3), record("A", 8, 7, 2, pts, 1)};
    auto labels = qxLabel::convertEngineLabels(recs, 2, {3, 4, 5});
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_TRUE(qxLabel::convertEngineLabels(recs, 0, {}).empty());

    const auto& line = *labels[0];
    EXPECT_EQ(line.pointNum(), 3);
    EXPECT_EQ(line.centerPointArray.size(), 3u);  // one per character
    EXPECT_EQ(line.rectArray.size(), 3u);
    EXPECT_EQ(line.texRefs.size(), 3u);
    EXPECT_EQ(line.state(), qxLabel::kNew);
    EXPECT_FALSE(line.iconImage());

    const auto& point = *labels[1];
    EXPECT_EQ(point.rectArray.size(), 1u);
    ASSERT_TRUE(point.iconImage());
    EXPECT_EQ(point.iconSize(), (GeoXYInteger{10, 8}));
    auto pix = point.getPointMercPix();
    ASSERT_TRUE(pix);
    EXPECT_EQ(pix->x, 10 + 3 * TILE_SIZE);
    EXPECT_EQ(pix->y, TILE_SIZE * 5 - 20 - 1);
}

TEST_F(LabelTest, LinesFontsAndSizes) {
    _qx_point p{5, 5, 0};
    struct Case {
        const char* utf8name;
        size_t lines;
        const char* first;
    };
    // 7 characters: one line; 8: 4 + 4; 9: 5 + 4.
    for (const Case& c : {Case{"ABCDEFG", 1, "ABCDEFG"}, Case{"ABCDEFGH", 2, "ABCD"},
                          Case{"ABCDEFGHI", 2, "ABCDE"}}) {
        qxLabel l(record(c.utf8name, 8, -1, 2, &p, 1), {});
        auto lines = l.textLines();
        ASSERT_EQ(lines.size(), c.lines) << c.utf8name;
        EXPECT_EQ(lines[0], c.first);
    }
    qxLabel two(record("ABCDEFGHI", 8, -1, 2, &p, 1), {});
    EXPECT_FLOAT_EQ(two.size().width, 5 * 8);          // first line, 0.5 em each
    EXPECT_FLOAT_EQ(two.size().height, 2 * 16 * 1.2f);  // doubled

    EXPECT_TRUE(qxLabel(record("A", 32, -1, 2, &p, 1), {}).font().bold);
    EXPECT_TRUE(qxLabel(record("A", 8, 35, 2, &p, 1), {}).font().bold);
    EXPECT_FALSE(qxLabel(record("A", 8, -1, 2, &p, 1), {}).font().bold);

    _qx_point line[2] = {{0, 0, 0}, {100, 0, 0}};
    qxLabel street(record(kZhongshanRoad, 8, -1, 0, line, 2), {});
    EXPECT_FLOAT_EQ(street.size().width, 16);  // one character
    EXPECT_NEAR(street.halfWidth(), 16 * 0.707107f, 1e-4);
}

TEST_F(LabelTest, TextKeyHoldsEveryStyleThatChangesThePicture) {
    _qx_point p{5, 5, 0};
    qxLabel base(record(kZhongshanRoad, 8, -1, 2, &p, 1), {});
    qxLabel same(record(kZhongshanRoad, 9, -1, 3, &p, 1), {});
    qxLabel bold(record(kZhongshanRoad, 32, -1, 2, &p, 1), {});
    qxLabel noHalo(record(kZhongshanRoad, 8, 101, 1, &p, 1), {});
    qxLabel haloOnIcon(record(kZhongshanRoad, 8, 101, 2, &p, 1), {});
    qxLabel bigger(record(kZhongshanRoad, 8, -1, 2, &p, 1, 18), {});
    auto key = [](const qxLabel& l) { return l.textKey(l.labelName()); };
    EXPECT_EQ(key(base), key(same));
    EXPECT_EQ(key(base), key(haloOnIcon));
    EXPECT_NE(key(base), key(bold));
    EXPECT_NE(key(base), key(noHalo));
    EXPECT_NE(key(base), key(bigger));

    qxTexturePool pool(4, nullptr);
    qxLabel::setTextPool(&pool);
    base.putTextTextureRef(base.labelName(), 7);
    base.putTextTextureRef("x", 0);  // 0 is never stored
    EXPECT_EQ(same.getTextTextureRef(same.labelName()), 7u);
    EXPECT_EQ(bold.getTextTextureRef(bold.labelName()), 0u);
    EXPECT_EQ(pool.count(), 1);
}

TEST_F(LabelTest, RenderedTextIsPowerOfTwoWithHaloOnlyWhereAsked) {
    _qx_point p{5, 5, 0};
    auto countWhite = [](qxLabel& l, GeoXYInteger* size) {
        std::vector<uint8_t> scratch;
        std::vector<uint8_t> small(64);  // too small: the renderer takes its own buffer
        const uint8_t* px = nullptr;
        *size = l.renderText(l.labelName(), scratch, small.data(), small.size(), &px);
        int white = 0, ink = 0;
        for (size_t i = 0; px && i < size_t(size->x) * size_t(size->y) * 4; i += 4) {
            if (px[i] == 255 && px[i + 1] == 255 && px[i + 2] == 255 && px[i + 3] == 255) ++white;
            if (px[i + 3] != 0) ++ink;
        }
        return std::pair{white, ink};
    };
    qxLabel halo(record("Main Street", 8, -1, 2, &p, 1), {});
    GeoXYInteger size;
    auto [white, ink] = countWhite(halo, &size);
    EXPECT_TRUE(isPowerOfTwo(size.x) && isPowerOfTwo(size.y)) << size.description();
    EXPECT_GE(size.x, int32_t(halo.size().width + 4));
    EXPECT_GE(size.y, int32_t(halo.size().height));
    EXPECT_GT(white, 0);
    EXPECT_GT(ink, white);

    qxLabel plain(record("Main Street", 8, 101, 1, &p, 1), {});
    auto [white2, ink2] = countWhite(plain, &size);
    EXPECT_EQ(white2, 0);
    EXPECT_GT(ink2, 0);

    // White text with a coloured stroke (a subway line's name): the halo takes the stroke colour,
    // so the text is not lost in white.
    _qx_label subway = record("Line 1", 16, -1, 2, &p, 1);
    subway.font_color = 0xFFFFFF;
    subway.font_stroke_color = 0x1E5AA8;
    qxLabel line(subway, {});
    std::vector<uint8_t> lineScratch;
    const uint8_t* linePx = nullptr;
    size = line.renderText(line.labelName(), lineScratch, nullptr, 0, &linePx);
    ASSERT_TRUE(linePx);
    int strokePixels = 0;
    for (size_t i = 0; i < size_t(size.x) * size_t(size.y) * 4; i += 4)
        if (linePx[i + 3] == 255 && linePx[i] == 0x1E && linePx[i + 1] == 0x5A && linePx[i + 2] == 0xA8) ++strokePixels;
    EXPECT_GT(strokePixels, 0);
    EXPECT_NE(line.textKey(line.labelName()), qxLabel(record("Line 1", 16, -1, 2, &p, 1), {}).textKey("Line 1"))
        << "labels with different halos do not share a texture";

    qxLabel empty(record(""), {});
    const uint8_t* px = nullptr;
    std::vector<uint8_t> scratch;
    EXPECT_EQ(empty.renderText("", scratch, nullptr, 0, &px).x, 0);
    EXPECT_EQ(px, nullptr);
}

TEST_F(LabelTest, NinePatchBackgroundIsSizedOnceToTheText) {
    _qx_point p{5, 5, 0};
    qxLabel l(record("ABCD", 8, 101, 1, &p, 1), {});  // text 32 x 19.2
    l.getImgIcon();
    ASSERT_TRUE(l.iconSizeFit());
    ASSERT_TRUE(l.iconImage());
    // Content span 15 wide grows to 32 by a factor 27/11: envelope 20 + (27/11 - 1) * 11.
    EXPECT_EQ(l.iconSize().x, 37);
    EXPECT_EQ(l.textOffset().x, 2);
    const auto first = l.iconImage();
    l.getImgIcon();
    EXPECT_EQ(l.iconImage(), first);
    // (101 - 100) * 25000000 + 37 * 5000 + height
    EXPECT_EQ(l.iconKey(), 25000000 + 37 * 5000 + l.iconSize().y);
    // Ids without a drawable keep no background.
    qxLabel other(record("ABCD", 8, 102, 1, &p, 1), {});
    other.getImgIcon();
    EXPECT_EQ(other.iconImage()->size().width, 10);  // the plain table icon
}

TEST_F(LabelTest, SameLabelAcrossZooms) {
    _qx_point a{10, 10, 0}, b{21, 21, 0}, far{40, 10, 0};
    qxLabel low(record("A", 8, -1, 2, &a, 1), {0, 0, 3});
    qxLabel high(record("A", 8, -1, 2, &b, 1), {0, 1, 4});
    qxLabel elsewhere(record("A", 8, -1, 2, &far, 1), {0, 1, 4});
    qxLabel otherType(record("A", 9, -1, 2, &b, 1), {0, 1, 4});
    EXPECT_TRUE(low.isSameLabel(low));
    // low at zoom 3: (10, 245), doubled (20, 490); high at zoom 4: (21, 490), within 2^1 - 1.
    EXPECT_TRUE(low.isSameLabel(high) && high.isSameLabel(low));
    EXPECT_FALSE(low.isSameLabel(elsewhere));
    EXPECT_FALSE(low.isSameLabel(otherType));
}

class LabelGLTest : public RenderGLTest {
protected:
    void SetUp() override {
        RenderGLTest::SetUp();
        if (IsSkipped()) return;
        qxLabel::setTextMeasurer(&measurer);
        qxLabel::setIconSource(&skin);
    }
    void TearDown() override {
        qxLabel::setTextMeasurer(nullptr);
        qxLabel::setIconSource(nullptr);
        RenderGLTest::TearDown();
    }
    kit::FixedTextMeasurer measurer;
    FakeSkin skin;
};

TEST_F(LabelGLTest, TexturesAreMadeAndIconsPooled) {
    _qx_point p{5, 5, 0};
    qxLabel l(record("Main", 8, 101, 1, &p, 1), {});
    std::vector<uint8_t> buf(131072);
    GLuint text = l.labelToTextureRefWithName(l.labelName(), buf.data(), buf.size());
    EXPECT_NE(text, 0u);
    EXPECT_TRUE(glIsTexture(text));
    const uint32_t icon = l.getIconTextureRef();
    EXPECT_NE(icon, 0u);
    EXPECT_EQ(l.getIconTextureRef(), icon);  // from the pool the second time
    EXPECT_EQ(skin.pool.count(), 1);
    glDeleteTextures(1, &text);
}
