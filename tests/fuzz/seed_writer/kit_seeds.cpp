/*
 * Builds the starting inputs for the kit's image, archive and text-layout fuzz targets, and
 * gathers every target's seeds in allSeeds. PNGs are assembled here chunk by chunk from a computed
 * sample pattern, so each colour type, bit depth and Adam7 interlacing appears. JPEGs are
 * compressed with libjpeg-turbo from a generated pattern, and one small picture is drawn and saved
 * by the program's own image code in both formats. Archives come from kit's archiver using a
 * registered Spot record, once in binary form and once turned into an XML property list. The text
 * seed is six option bytes followed by mixed-script UTF-8.
 */
#include <turbojpeg.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/base/keyed_archive.h"
#include "kit/base/plist.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "tests/fuzz/seed_writer/fuzz_seeds.h"

namespace fuzz_seeds {

namespace {

// Writes big-endian, as PNG requires: 258 becomes 00 00 01 02.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts only the body, while the CRC covers the four type bytes plus the body; only
// the first four characters of type are used.
void chunk(std::vector<uint8_t>& out, const char type[5], const std::vector<uint8_t>& body) {
    put32(out, static_cast<uint32_t>(body.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    put32(out, static_cast<uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// A PNG written sample by sample, so the decoder meets every colour type, depth and the Adam7
// interlacing, which the program's own writer never produces.
struct PngSpec {
    // Width and height are in pixels, depth is bits per sample, and colorType is PNG's code (0
    // gray, 2 RGB, 3 palette, 4 gray with alpha, 6 RGBA).
    int width = 1, height = 1, depth = 8, colorType = 0;
    bool interlaced = false;
    std::vector<uint8_t> palette, transparency;  // PLTE and tRNS bodies, when given
};

// Samples per pixel: gray and palette (types 0 and 3) carry one, a palette pixel being a single
// index.
int channels(int colorType) {
    switch (colorType) {
        case 2: return 3;
        case 4: return 2;
        case 6: return 4;
        default: return 1;
    }
}

// A pattern that changes along both axes and between channels.
uint32_t sample(const PngSpec& spec, int x, int y, int channel) {
    // The mask keeps a sample within the depth, for example depth 4 gives 15. Palette images
    // instead cycle indices modulo the entry count, so every index names an entry.
    const uint32_t limit = (1u << spec.depth) - 1;
    if (spec.colorType == 3) return static_cast<uint32_t>(x + 2 * y) % static_cast<uint32_t>(spec.palette.size() / 3);
    // For depth 8 at x=1, y=0, channel 0: 37 * 257 = 9509, and 9509 & 255 = 37.
    return static_cast<uint32_t>((x * 37 + y * 91 + channel * 53) * 257 + x * y) & limit;
}

// Each row starts with filter byte 0. Samples under 8 bits are packed high bit first, and a partly
// filled last byte is shifted to the top; depth 1 at width 9 gives the filter byte plus 2 data
// bytes.
std::vector<uint8_t> pngRow(const PngSpec& spec, int y, int x0, int step) {
    std::vector<uint8_t> row{0};  // no filter
    uint32_t bits = 0;
    int used = 0;
    for (int x = x0; x < spec.width; x += step)
        for (int c = 0; c < channels(spec.colorType); ++c) {
            const uint32_t v = sample(spec, x, y, c);
            if (spec.depth == 16) {
                row.push_back(static_cast<uint8_t>(v >> 8));
                row.push_back(static_cast<uint8_t>(v));
            } else if (spec.depth == 8) {
                row.push_back(static_cast<uint8_t>(v));
            } else {
                bits = bits << spec.depth | v;
                used += spec.depth;
                if (used == 8) {
                    row.push_back(static_cast<uint8_t>(bits));
                    bits = 0;
                    used = 0;
                }
            }
        }
    if (used) row.push_back(static_cast<uint8_t>(bits << (8 - used)));
    return row;
}

std::vector<uint8_t> pngOf(const PngSpec& spec) {
    std::vector<uint8_t> raw;
    struct Pass {
        int x0, y0, dx, dy;
    };
    // Each pass is {x0, y0, dx, dy}, the seven Adam7 passes in order; without interlacing a single
    // pass covers every pixel.
    const std::vector<Pass> passes = spec.interlaced
                                         ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                                             {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                                         : std::vector<Pass>{{0, 0, 1, 1}};
    for (const Pass& p : passes) {
        // A pass with no columns must contribute no rows, not even filter bytes, and pngRow would
        // still emit a filter byte. A pass whose y0 is past the height produces nothing through
        // the loop bound.
        if (p.x0 >= spec.width) continue;  // an empty pass has no rows at all
        for (int y = p.y0; y < spec.height; y += p.dy) {
            const auto row = pngRow(spec, y, p.x0, p.dx);
            raw.insert(raw.end(), row.begin(), row.end());
        }
    }
    // Compresses at level 9 into a compressBound-sized buffer; compress2 sets packedSize to the
    // real length, which trims the buffer.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(packedSize);

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> head;
    put32(head, static_cast<uint32_t>(spec.width));
    put32(head, static_cast<uint32_t>(spec.height));
    // Compression and filter method 0, then interlace method 1 for Adam7.
    head.insert(head.end(), {static_cast<uint8_t>(spec.depth), static_cast<uint8_t>(spec.colorType), 0, 0,
                             static_cast<uint8_t>(spec.interlaced ? 1 : 0)});
    chunk(out, "IHDR", head);
    // PLTE, then tRNS, then IDAT is the order PNG requires; chunks without content are left out.
    if (!spec.palette.empty()) chunk(out, "PLTE", spec.palette);
    if (!spec.transparency.empty()) chunk(out, "tRNS", spec.transparency);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});
    return out;
}

std::vector<uint8_t> png(int width, int height, int depth, int colorType, bool interlaced = false,
                         std::vector<uint8_t> palette = {}, std::vector<uint8_t> transparency = {}) {
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.depth = depth;
    spec.colorType = colorType;
    spec.interlaced = interlaced;
    spec.palette = std::move(palette);
    spec.transparency = std::move(transparency);
    return pngOf(spec);
}

// Three bytes per entry, wrapping through the cast: entry 9 is 5, 138, 127.
std::vector<uint8_t> palette(int entries) {
    std::vector<uint8_t> p;
    for (int i = 0; i < entries; ++i)
        p.insert(p.end(), {static_cast<uint8_t>(i * 29), static_cast<uint8_t>(255 - i * 13), static_cast<uint8_t>(i * 71)});
    return p;
}

// Pixels are tightly packed (pitch 0) and compressed at quality 80. Gray subsampling switches to
// one channel and the gray pixel format, and a failed compression leaves the seed empty.
std::vector<uint8_t> jpeg(int width, int height, int subsampling, bool progressive) {
    const bool gray = subsampling == TJSAMP_GRAY;
    const int channelCount = gray ? 1 : 3;
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < channelCount; ++c) pixels.push_back(static_cast<uint8_t>(x * 23 + y * 41 + c * 80));
    tjhandle handle = tjInitCompress();
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    std::vector<uint8_t> out;
    if (tjCompress2(handle, pixels.data(), width, 0, height, gray ? TJPF_GRAY : TJPF_RGB, &bytes, &size, subsampling, 80,
                    progressive ? TJFLAG_PROGRESSIVE : 0) == 0)
        out.assign(bytes, bytes + size);
    tjFree(bytes);
    tjDestroy(handle);
    return out;
}

// A small picture drawn and saved by the program's own image code.
std::shared_ptr<kit::Image> drawn() {
    // A 6 by 5 image at scale 1, with its left half and right half filled in two different
    // colours.
    kit::ImageContext ic({6, 5}, 1);
    ic.context().setFillColor(kit::Color::red());
    ic.context().fillRect(kit::Rect(0, 0, 3, 5));
    ic.context().setFillColor({0, 0, 1, 0.5f});
    ic.context().fillRect(kit::Rect(3, 0, 3, 5));
    return ic.image();
}

void addImages(Seeds& seeds) {
    const std::string at = "image_decode/";
    seeds[at + "gray1.png"] = png(9, 5, 1, 0);
    seeds[at + "gray4_interlaced.png"] = png(9, 9, 4, 0, true);
    seeds[at + "gray16.png"] = png(5, 4, 16, 0);
    seeds[at + "gray_alpha8.png"] = png(6, 5, 8, 4);
    seeds[at + "rgb8_trns.png"] = png(6, 5, 8, 2, false, {}, {0, 10, 0, 20, 0, 30});
    seeds[at + "rgb16_interlaced.png"] = png(9, 9, 16, 2, true, {}, {1, 2, 3, 4, 5, 6});
    seeds[at + "palette2_trns.png"] = png(7, 5, 2, 3, false, palette(4), {0, 128});
    seeds[at + "palette8_interlaced.png"] = png(10, 10, 8, 3, true, palette(24));
    seeds[at + "rgba8_interlaced.png"] = png(9, 9, 8, 6, true);
    seeds[at + "rgba16.png"] = png(4, 4, 16, 6);
    seeds[at + "baseline444.jpg"] = jpeg(9, 7, TJSAMP_444, false);
    seeds[at + "baseline422.jpg"] = jpeg(17, 9, TJSAMP_422, false);
    seeds[at + "gray.jpg"] = jpeg(8, 8, TJSAMP_GRAY, false);
    seeds[at + "progressive420.jpg"] = jpeg(17, 17, TJSAMP_420, true);
    seeds[at + "progressive_gray.jpg"] = jpeg(9, 9, TJSAMP_GRAY, true);
    const auto picture = drawn();
    // The same drawn picture is saved both ways, the JPEG at quality 0.8.
    seeds[at + "small.png"] = picture->pngData();
    seeds[at + "small.jpg"] = picture->jpegData(0.8f);
}

// The record the archive fuzzer registers: a name, a position and records inside it.
struct Spot : kit::Archivable {
    std::string name;
    std::optional<kit::Point> location;
    std::vector<std::shared_ptr<Spot>> children;
    std::string archiveClassName() const override { return "Spot"; }
    // The three keys are the ones the archiver writes; children holds Spot records, so one Spot
    // can nest others.
    std::vector<kit::ArchiveProperty> archiveProperties() override {
        return {kit::archived("name", name), kit::archived("location", location), kit::archived("children", children)};
    }
};

// Registered so the seeds' own check can read them back, as the fuzzer does.
const bool kSpotRegistered = kit::ArchiveClasses::add<Spot>("Spot");

std::shared_ptr<Spot> spot(std::string name, std::optional<kit::Point> location) {
    auto s = std::make_shared<Spot>();
    s->name = std::move(name);
    s->location = location;
    return s;
}

void addArchives(Seeds& seeds) {
    (void)kSpotRegistered;
    auto parent = spot("b", std::nullopt);
    parent->children.push_back(spot("a", kit::Point{1, 2}));
    const kit::ArchiveValue::Dictionary values = {{"k", 1}, {"d", kit::Date{1e9}}, {"n", nullptr}, {"x", 2.5}, {"t", true}};
    // Mixes a lone record, a parent holding a child, and a dictionary of integer, date, null, real
    // and bool, so the archive holds nested objects and each kind of scalar.
    const kit::ArchiveValue list(kit::ArchiveValue::Array{spot("a", kit::Point{1, 2}), parent, values});
    // A failed archive leaves an empty seed, which the seeds' own check rejects.
    seeds["keyed_archive/list.bin"] = kit::archiveData(list).value_or(std::vector<uint8_t>{});
    // The same layout as a text property list: the fuzzer reads both kinds.
    const auto small = kit::archiveData(kit::ArchiveValue(kit::ArchiveValue::Array{spot("x", std::nullopt)}));
    // Archive, parse back, then write as XML; any failed step leaves the XML seed empty.
    const auto parsed = small ? kit::parsePropertyList(*small) : std::nullopt;
    const std::string xml = parsed ? kit::toXmlPropertyList(*parsed) : std::string();
    seeds["keyed_archive/list.xml"] = std::vector<uint8_t>(xml.begin(), xml.end());
}

void addTexts(Seeds& seeds) {
    // Width 40, height 0, two lines, break mode 4, styles from 1 over 3; mixed scripts and a
    // line break.
    const std::string text = "Hello world 北京，市\nnext line";
    // The text-layout fuzzer also uses the fifth byte for the font size, so location 1 gives size
    // 1 + 1 % 30 = 2.
    std::vector<uint8_t> bytes{40, 0, 2, 4, 1, 3};
    bytes.insert(bytes.end(), text.begin(), text.end());
    seeds["text_layout/mixed"] = bytes;
}

}  // namespace

// Images, then archives, then texts; the keys carry distinct target prefixes, so the order doesn't
// change the result.
void addKitSeeds(Seeds& seeds) {
    addImages(seeds);
    addArchives(seeds);
    addTexts(seeds);
}

// Every group writes into one map, so a key written twice would keep only the later value.
Seeds allSeeds() {
    Seeds seeds;
    addKitSeeds(seeds);
    addEngineSeeds(seeds);
    addAnswerSeeds(seeds);
    addPersonalSeeds(seeds);
    return seeds;
}

}  // namespace fuzz_seeds
