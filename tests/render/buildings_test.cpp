// 3-D buildings: segment counts and indices, the tile record's vertex limit, buffer name reuse,
// the scale bar texts and lengths, the shared info window.
#include <gtest/gtest.h>

#include <algorithm>

#include "render/view/geo_info_window.h"
#include "render/overlays/qx_building.h"
#include "render/labels/qx_scale_view.h"
#include "render/tiles/qx_tile_info.h"
#include "tests/render/gl_fixture.h"

namespace {

// Builds a closed square outline of five points, with the last point repeating the first, no piece
// indices and height 30. flagFirstEdge goes only into the first point's third field, which the
// loop in the next test reads as a flag on the first edge.
std::shared_ptr<qxBuilding> square(int x0, int y0, int side, int flagFirstEdge = 0) {
    return std::make_shared<qxBuilding>(
        std::vector<qxOutlinePoint>{{x0, y0, flagFirstEdge},
                                    {x0 + side, y0, 0},
                                    {x0 + side, y0 + side, 0},
                                    {x0, y0 + side, 0},
                                    {x0, y0, 0}},
        std::vector<int32_t>{}, 30.0f);
}

// Four edges give four roof triangles and four strokes, and the walls split into two side faces
// and two front faces.
TEST(BuildingTest, SquareGivesFanTopsStrokesAndTwoWallsEachWay) {
    auto b = square(0, 0, 10);
    const qxSegmentNum s = b->getSegmentNum();
    EXPECT_EQ(4, s.topFaceNum);
    EXPECT_EQ(4, s.topLineNum);
    EXPECT_EQ(2, s.sideFaceNum);
    EXPECT_EQ(2, s.frontFaceNum);
    std::vector<uint16_t> top, front, side, stroke;
    // Indices start at the base passed in, here 10. The first roof triangle is 10, 12, 10, and the
    // first front wall is the pair of triangles 10, 12, 11 and 11, 12, 13, which share the edge
    // 11–12. Eight stroke entries for four strokes means two indices per stroke.
    b->saveIndexesInfo(top, front, side, stroke, 10);
    EXPECT_EQ((std::vector<uint16_t>{10, 12, 10}), std::vector<uint16_t>(top.begin(), top.begin() + 3));
    EXPECT_EQ((std::vector<uint16_t>{10, 12, 11, 11, 12, 13}),
              std::vector<uint16_t>(front.begin(), front.begin() + 6));
    EXPECT_EQ(8u, stroke.size());

    // A flagged edge (2 or 4) keeps its roof triangle but has no wall and no stroke.
    for (int flag : {2, 4}) {
        // Flagging the first edge leaves the roof at 4 triangles but drops the strokes from 4 to 3
        // and the front faces from 2 to 1.
        const qxSegmentNum f = square(0, 0, 10, flag)->getSegmentNum();
        EXPECT_EQ(4, f.topFaceNum);
        EXPECT_EQ(3, f.topLineNum);
        EXPECT_EQ(1, f.frontFaceNum);
    }
}

// Record 0 has only 3 points and is dropped, and record 1 with 5 points is kept. Its height of 800
// comes back as 500. The z of 100 on the first point is cleared in the caller's array. piece_marks
// 1 turns into the piece index list {0}. A null array with count 0 gives an empty result.
TEST(BuildingTest, EngineRecordsNeedFourPointsAndHeightsAreCapped) {
    _qx_point pts[5] = {{0, 0, 100}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}};
    _qx_building recs[2] = {};
    recs[0].points = pts;
    recs[0].point_count = 3;
    recs[1].points = pts;
    recs[1].point_count = 5;
    recs[1].piece_marks = 1;
    recs[1].height = 800;
    auto out = qxBuilding::convertEngineBuildings(recs, 2);
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(500.0f, out[0]->height);
    EXPECT_EQ(0, pts[0].z) << "the piece mark is taken off the record";
    EXPECT_EQ(std::vector<int32_t>{0}, out[0]->pieceIdxes);
    EXPECT_EQ(4, out[0]->getSegmentNum().topFaceNum);
    EXPECT_TRUE(qxBuilding::convertEngineBuildings(nullptr, 0).empty());
}

TEST(BuildingTest, TileRecordKeepsIndicesWithinSixteenBits) {
    // 7000 buildings of 5 points: 70 000 vertices would not fit 16-bit indices.
    std::vector<std::shared_ptr<qxBuilding>> many;
    // 7000 squares of 5 points make 35 000 outline points, and twice that exceeds the 16-bit range
    // the record must keep.
    for (int i = 0; i < 7000; ++i) many.push_back(square(i % 500, i / 500, 3));
    qxTileInfo info({}, 0);
    GeoTile tile(nullptr);
    info.addBuildings(many, tile);
    // Each outline point counts twice against kMaxVertices, so the kept point count must stay at
    // or under half the limit.
    EXPECT_LE(2 * info.buildingPointNum(), qxTileInfo::kMaxVertices);
    // Six vertex-buffer entries per outline point.
    EXPECT_EQ(static_cast<size_t>(info.buildingPointNum()) * 6, info.vertexBuffer().size());
    const auto& top = info.topFaceIdxBuffer();
    ASSERT_FALSE(top.empty());
    // The largest roof index, 2 × points − 2, matches the even-numbered indices seen above,
    // starting from base 0.
    EXPECT_EQ(2 * info.buildingPointNum() - 2, *std::max_element(top.begin(), top.end()));
    // A second set is ignored.
    const int32_t points = info.buildingPointNum();
    // The record already holds buildings, so the point count must not change.
    info.addBuildings({square(0, 0, 5)}, tile);
    EXPECT_EQ(points, info.buildingPointNum());
}

class BuildingGLTest : public RenderGLTest {};

// A record with buildings takes five buffer names from the shared pool, and one without buildings
// takes none. When a record is destroyed, its names go to the pool's free list rather than being
// deleted.
TEST_F(BuildingGLTest, ReleasedRecordsHandTheirBufferNamesToTheNextTile) {
    VboPool& pool = VboPool::globalPool();
    pool.clean();
    GeoTile tile(nullptr);
    {
        qxTileInfo bare({}, 0);
        bare.addBuildings({}, tile);
        bare.drawBuildingsAtCenter({32, 32}, {0, 0, 16}, {0, 0}, 1);
        EXPECT_EQ(0, pool.size()) << "no buildings, no buffers";
    }
    {
        qxTileInfo first({}, 0);
        first.addBuildings({square(0, 0, 10)}, tile);
        first.initVBORef();
        EXPECT_EQ(5, pool.size());
    }
    // The first record went out of scope, so all five of its names are free. The second record
    // takes all five, the pool size stays 5 and none are left free. A name the pool never issued,
    // 987654, is refused.
    EXPECT_EQ(5, pool.freeCount());
    qxTileInfo second({}, 0);
    second.addBuildings({square(0, 0, 10)}, tile);
    second.initVBORef();
    EXPECT_EQ(5, pool.size()) << "names reused, none generated";
    EXPECT_EQ(0, pool.freeCount());
    EXPECT_FALSE(pool.returnBuffer(987654));
}

// Zoom 14 gives 200 metres and zoom 9 gives 10 kilometres. Zooms 3 and 25 lie outside the table
// and give an empty label.
TEST(ScaleBarTest, TextsAndLengthsFollowTheZoom) {
    EXPECT_EQ("200米", qxScaleView::labelForZoom(14));
    EXPECT_EQ("10千米", qxScaleView::labelForZoom(9));
    EXPECT_EQ("", qxScaleView::labelForZoom(3));
    EXPECT_EQ("", qxScaleView::labelForZoom(25));
}

TEST(InfoWindowTest, OneHiddenSharedWindow) {
    auto a = GeoInfoWindow::getInfoWindowInstance();
    EXPECT_EQ(a, GeoInfoWindow::getInfoWindowInstance());
    EXPECT_FALSE(a->visible());
    EXPECT_EQ(GeoInfoWindow::kDefaultBackgroundColor, a->backgroundColor());
    a->setMessage(std::string("x"));
    EXPECT_TRUE(a->texImageChanged());
    // Clearing the message and the change flag leaves the shared instance as later tests expect to
    // find it.
    a->setMessage(std::nullopt);
    a->setTexImageChanged(false);
}

}  // namespace
