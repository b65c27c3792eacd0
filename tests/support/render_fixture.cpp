// Test-only set-up for drawing tiles.
#include "tests/support/render_fixture.h"

#include <cstring>
#include <filesystem>

#include "engine/base/qx_frame.h"
#include "engine/draw/qx_style.h"
#include "tests/support/resource_builder.h"

namespace testing_support {

uint32_t cairo_pixel(uint32_t rgb) {
    // Takes the channel as a fraction of 256 into 16 bits, rounds by adding 0.5 and truncating,
    // then keeps the high byte. Channel 128 stays 128, but 255 becomes 65279 and so 254.
    auto ch = [](uint32_t v) { return (uint32_t)((uint16_t)(v / 256.0 * 65535.0 + 0.5) >> 8); };
    return 0xFF000000u | ch((rgb >> 16) & 0xFF) << 16 | ch((rgb >> 8) & 0xFF) << 8 | ch(rgb & 0xFF);
}

void RenderFixture::set_up(const std::string& source_resources) {
    // 512 by 512 pixels at 4 bytes each, so a row is 2048 bytes, the stride pixel() uses.
    pixels_.assign(512 * 512 * 4, 0);
    std::filesystem::copy_file(source_resources + "/render_config.xml", resources_ / "render_config.xml");
    // The tables are written beside the copied style file before qx_init reads the folder.
    ResourceBuilder::smallCountry().write(resources_.path());
    qx_style_install_hooks();
    // ASSERT_EQ returns from set_up on failure, so the render context is then never initialised.
    ASSERT_EQ(0, qx_init(resources_.str().c_str(), data_.str().c_str(), 512));
    ASSERT_EQ(0, qx_render_context_init(pixels_.data(), 8, true));
}

void RenderFixture::TearDown() {
    qx_render_context_destroy();
    qx_destroy();
}

const qx_decoded_tile* RenderFixture::decoded(const TileSpec& spec, int zoom, int bx, int by) {
    std::vector<unsigned char> bytes = build_tile(spec, *qx_style_city());
    qx_tile_params p;
    p.block_x = bx;
    p.block_y = by;
    p.zoom = zoom;
    p.block_shift = spec.block_shift;
    p.data_level = spec.data_level;
    p.suffix_len = spec.suffix_len;
    p.style = qx_style_city();
    p.codes = codes_.table();
    // Each tile lives in tiles_ until the fixture is destroyed, so the returned pointer stays
    // valid while the vector grows. EXPECT_EQ does not stop the test, so a tile that failed to
    // decode is still returned.
    auto t = std::make_unique<qx_decoded_tile>();
    EXPECT_EQ(0, qx_tile_decode(bytes.data(), bytes.size(), &p, t.get()));
    tiles_.push_back(std::move(t));
    return tiles_.back().get();
}

uint32_t RenderFixture::pixel(int x, int y) const {
    uint32_t v;
    // Row y starts y*2048 bytes in, so pixel (3, 2) begins at byte 4108; the four bytes are read
    // in native order.
    memcpy(&v, pixels_.data() + (size_t)y * 2048 + (size_t)x * 4, 4);
    return v;
}

}  // namespace testing_support
