// Test-only set-up for drawing tiles: engine with the delivered styles, a 512-pixel drawing context.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/draw/qx_render.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tile_builder.h"

namespace testing_support {

// The pixel cairo writes for an opaque 0x00RRGGBB colour given as channel / 256 (its rounding:
// to 16 bits with + 0.5, then the high byte).
uint32_t cairo_pixel(uint32_t rgb);

class RenderFixture : public ::testing::Test {
protected:
    // Called from the test's SetUp with the source tree's engine resource folder: the engine
    // starts on a fresh resource folder holding its style file and the small test country.
    void set_up(const std::string& source_resources);
    void TearDown() override;

    // Decodes a built tile as data tile (bx, by) of level 16 for drawing at `zoom`.
    const qx_decoded_tile* decoded(const TileSpec& spec, int zoom, int bx, int by);
    uint32_t pixel(int x, int y) const;

    std::vector<unsigned char> pixels_;
    TempDir data_;
    TempDir resources_;
    std::vector<std::unique_ptr<qx_decoded_tile>> tiles_;
    TileCodes codes_ = tile_codes();
};

}  // namespace testing_support
