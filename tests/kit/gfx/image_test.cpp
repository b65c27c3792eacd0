#include "kit/gfx/image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "kit/gfx/graphics_context.h"
#include "tests/support/temp_dir.h"
#include "tests/support/source_paths.h"

namespace {

// Left half red, right half blue, with a green pixel at (1, 1).
std::shared_ptr<kit::Image> sample(float w = 8, float h = 4, float scale = 1) {
    kit::ImageContext ic({w, h}, scale);
    ic.context().setFillColor(kit::Color::red());
    ic.context().fillRect(kit::Rect(0, 0, w / 2, h));
    ic.context().setFillColor({0, 0, 1, 1});
    ic.context().fillRect(kit::Rect(w / 2, 0, w / 2, h));
    ic.context().setFillColor({0, 1, 0, 1});
    ic.context().fillRect(kit::Rect(1 / scale, 1 / scale, 1 / scale, 1 / scale));
    return ic.image();
}

void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(ImageTest, DoubleResolutionFileIsPreferredOnlyOnDoubleScreens) {
    testing_support::TempDir dir;
    ASSERT_TRUE(sample(4, 4)->writePng((dir / "icon.png").string()));
    ASSERT_TRUE(sample(8, 8)->writePng((dir / "icon@2x.png").string()));
    ASSERT_TRUE(sample(6, 6)->writePng((dir / "plain.png").string()));

    auto doubled = kit::Image::fromFileForScale((dir / "icon.png").string(), 2);
    ASSERT_TRUE(doubled);
    EXPECT_EQ(doubled->scale(), 2);
    EXPECT_EQ(doubled->size(), (kit::Size{4, 4}));
    EXPECT_EQ(doubled->pixelWidth(), 8);
    EXPECT_EQ(doubled->name(), "icon.png");

    auto single = kit::Image::fromFileForScale((dir / "icon.png").string(), 1);
    EXPECT_EQ(single->scale(), 1);
    EXPECT_EQ(single->pixelWidth(), 4);

    auto fallback = kit::Image::fromFileForScale((dir / "plain.png").string(), 2);
    EXPECT_EQ(fallback->scale(), 1);
    EXPECT_EQ(fallback->size(), (kit::Size{6, 6}));

    EXPECT_EQ(kit::Image::fromFileForScale((dir / "icon@2x.png").string(), 1)->scale(), 2);
    EXPECT_FALSE(kit::Image::fromFileForScale((dir / "missing.png").string(), 2));
}

TEST(ImageTest, CropAndRedrawAtASize) {
    auto image = sample();
    auto part = image->crop(kit::Rect(1, 1, 4, 2));
    ASSERT_TRUE(part);
    EXPECT_EQ(part->pixelWidth(), 4);
    EXPECT_EQ(part->pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(part->pixel(3, 1), 0xFF0000FFu);
    auto clipped = image->crop(kit::Rect(6, -2, 10, 10));
    ASSERT_TRUE(clipped);
    EXPECT_EQ(clipped->size(), (kit::Size{2, 4}));
    EXPECT_FALSE(image->crop(kit::Rect(20, 0, 4, 4)));

    auto big = image->scaledTo({16, 8}, 2);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->scale(), 2);
    EXPECT_EQ(big->pixelWidth(), 32);
    EXPECT_EQ(big->pixel(2, 14), 0xFFFF0000u);
    EXPECT_EQ(big->pixel(30, 2), 0xFF0000FFu);
    EXPECT_EQ(big->colorAt(30, 2), (kit::Color{0, 0, 1, 1}));
    auto rgba = part->rgbaBytes();
    ASSERT_EQ(rgba.size(), 4u * 4 * 2);
    EXPECT_EQ((std::vector<uint8_t>(rgba.begin(), rgba.begin() + 8)),
              (std::vector<uint8_t>{0, 255, 0, 255, 255, 0, 0, 255}));
}

TEST(ImageTest, PngAndJpegRoundTrip) {
    auto image = sample(16, 16);
    auto png = kit::Image::fromBytes(image->pngData(), 2);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->scale(), 2);
    EXPECT_EQ(png->pixels(), image->pixels());

    auto jpegBytes = image->jpegData(0.9f);
    ASSERT_GT(jpegBytes.size(), 100u);
    auto jpeg = kit::Image::fromBytes(jpegBytes);
    ASSERT_TRUE(jpeg);
    EXPECT_TRUE(jpeg->opaque());
    EXPECT_EQ(jpeg->size(), (kit::Size{16, 16}));
    kit::Color c = jpeg->colorAt(2, 12);
    EXPECT_GT(c.r, 0.9f);
    EXPECT_LT(c.b, 0.1f);
    // A lower quality gives a smaller file of the same picture.
    EXPECT_LT(sample(64, 64)->jpegData(0.1f).size(), sample(64, 64)->jpegData(1.0f).size());
}

// The decoding fuzzer starts from these: each must decode, or the fuzzer never gets past the
// headers. Several PNG colour types and depths, interlaced, baseline and progressive JPEG.
TEST(ImageTest, EveryFuzzSeedDecodesAtItsSize) {
    const std::filesystem::path seeds =
        std::filesystem::path(testing_support::sourceResources()).parent_path() / "tests/fuzz/seeds/image_decode";
    const struct {
        const char* file;
        int width, height;
    } cases[] = {
        {"gray1.png", 9, 5},           {"gray4_interlaced.png", 9, 9}, {"gray16.png", 5, 4},
        {"rgb8_trns.png", 6, 5},       {"rgb16_interlaced.png", 9, 9}, {"palette2_trns.png", 7, 5},
        {"palette8_interlaced.png", 10, 10}, {"gray_alpha8.png", 6, 5}, {"rgba8_interlaced.png", 9, 9},
        {"rgba16.png", 4, 4},          {"baseline444.jpg", 9, 7},      {"baseline422.jpg", 17, 9},
        {"gray.jpg", 8, 8},            {"progressive420.jpg", 17, 17}, {"progressive_gray.jpg", 9, 9},
    };
    for (const auto& c : cases) {
        std::ifstream in(seeds / c.file, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        auto image = kit::Image::fromBytes(bytes);
        ASSERT_TRUE(image) << c.file;
        EXPECT_EQ(image->pixelWidth(), c.width) << c.file;
        EXPECT_EQ(image->pixelHeight(), c.height) << c.file;
    }
}

TEST(ImageTest, BrokenBytesAreNoPicture) {
    auto png = sample(16, 16)->pngData();
    auto jpeg = sample(16, 16)->jpegData(0.8f);
    auto truncated = [](std::vector<uint8_t> b, size_t n) {
        b.resize(n);
        return b;
    };
    std::vector<uint8_t> hugePng = png;
    // IHDR claims 100000 x 100000 pixels.
    for (int i : {16, 20}) {
        hugePng[i] = 0;
        hugePng[i + 1] = 0x01;
        hugePng[i + 2] = 0x86;
        hugePng[i + 3] = 0xA0;
    }
    std::vector<uint8_t> corruptJpeg = jpeg;
    for (size_t i = corruptJpeg.size() / 2; i < corruptJpeg.size() - 2; ++i) corruptJpeg[i] = 0xFF;
    const std::vector<std::vector<uint8_t>> broken = {
        {},
        {'G', 'I', 'F', '8', '9', 'a'},
        truncated(png, 8),
        truncated(png, 40),
        truncated(png, png.size() - 20),
        hugePng,
        {0xFF, 0xD8, 0xFF},
        truncated(jpeg, 30),
        truncated(jpeg, jpeg.size() / 2),
        corruptJpeg,
    };
    for (size_t i = 0; i < broken.size(); ++i) {
        EXPECT_FALSE(kit::Image::fromBytes(broken[i])) << "case " << i;
    }
    testing_support::TempDir dir;
    writeFile(dir / "bad.png", truncated(png, 40));
    EXPECT_FALSE(kit::Image::fromFile((dir / "bad.png").string()));
    EXPECT_FALSE(kit::Image::fromFile(dir.str()));  // a folder
}

TEST(ImageTest, ContextDrawsWithAlphaScaleAndClip) {
    kit::ImageContext ic({10, 10}, 2);
    auto& g = ic.context();
    g.save();
    g.clipToRect(kit::Rect(0, 0, 5, 10));
    g.setAlpha(0.5f);
    g.setFillColor(kit::Color::black());
    g.fillRect(kit::Rect(0, 0, 10, 10));
    g.restore();
    g.setFillColor(kit::Color::red());
    g.fillRect(kit::Rect(8, 8, 2, 2));
    auto image = ic.image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 20);
    EXPECT_EQ(image->pixel(2, 2) >> 24, 0x80u);
    EXPECT_EQ(image->pixel(12, 2), 0u);  // clipped away
    EXPECT_EQ(image->pixel(19, 19), 0xFFFF0000u);

    kit::ImageContext opaque({2, 2}, 1, true);
    EXPECT_EQ(opaque.image()->pixel(0, 0), 0xFF000000u);
    kit::ImageContext empty({0, 5});
    EXPECT_FALSE(empty.image());
    empty.context().fillRect(kit::Rect(0, 0, 1, 1));  // harmless
}

TEST(ImageTest, ContextHandsItsBitmapOverOnce) {
    kit::ImageContext ic({4, 3}, 2);
    ic.context().setFillColor(kit::Color::red());
    ic.context().fillRect(kit::Rect(0, 0, 2, 3));
    const auto copy = ic.image();
    auto taken = ic.takeImage();
    ASSERT_TRUE(copy && taken);
    EXPECT_EQ(taken->scale(), 2);
    EXPECT_EQ(taken->pixels(), copy->pixels());
    EXPECT_FALSE(ic.valid());
    ic.context().fillRect(kit::Rect(0, 0, 4, 3));  // draws nowhere
    EXPECT_EQ(taken->pixel(6, 0), 0u);
    EXPECT_FALSE(ic.image());
    EXPECT_FALSE(ic.takeImage());
    kit::ImageContext empty({0, 5});
    EXPECT_FALSE(empty.takeImage());
}

TEST(ImageTest, ContextOverAPictureDrawsOnItsBitmapOnlyWhenNothingElseHoldsIt) {
    auto alone = sample();  // 8 x 4 pixels, left half red
    cairo_surface_t* bitmap = alone->surface();
    auto over = kit::ImageContext::over(std::move(alone), 2);  // 4 x 2 points
    ASSERT_TRUE(over.valid());
    over.context().setFillColor({0, 1, 0, 1});
    over.context().fillRect(kit::Rect(3, 0, 1, 1));  // pixels (6..7, 0..1)
    auto drawn = over.takeImage();
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->surface(), bitmap) << "no copy";
    EXPECT_EQ(drawn->scale(), 2);
    EXPECT_EQ(drawn->pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(drawn->pixel(7, 1), 0xFF00FF00u);
    EXPECT_EQ(drawn->pixel(7, 2), 0xFF0000FFu);

    for (int shared = 0; shared < 2; ++shared) {  // a second holder of the picture, then of its bitmap
        auto picture = sample();
        const auto other = shared ? picture->named("again") : picture;
        const std::vector<uint32_t> before = other->pixels();
        auto copy = kit::ImageContext::over(std::move(picture), 1);
        copy.context().setFillColor({0, 1, 0, 1});
        copy.context().fillRect(kit::Rect(0, 0, 8, 4));
        const auto result = copy.takeImage();
        ASSERT_TRUE(result);
        EXPECT_NE(result->surface(), other->surface());
        EXPECT_EQ(result->pixel(0, 0), 0xFF00FF00u);
        EXPECT_EQ(other->pixels(), before) << shared;
    }
    EXPECT_FALSE(kit::ImageContext::over(nullptr, 1).valid());
    EXPECT_FALSE(kit::ImageContext::over(sample(), 0).valid());
}

}  // namespace
