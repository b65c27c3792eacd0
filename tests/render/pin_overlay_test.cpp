// Pin overlays: the per-zoom cluster index built lazily and kept right through adds, moves and
// removals; name refusals; out-of-range positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "render/base/geo_config.h"
#include "render/overlays/geo_overlay.h"
#include "render/base/geo_util.h"

namespace {

using Pins = std::vector<std::shared_ptr<GeoPin>>;

// Each test starts from a reset config and a new overlay with no pins and no built index; TearDown
// resets the config again so later suites don't inherit what applyRuntimeConfig set.
class PinOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGeoConfig();
        applyRuntimeConfig();  // 512-pixel tiles
        overlay = GeoOverlay::initWithName("PIN_OVERLAY");
    }
    void TearDown() override { resetGeoConfig(); }

    // A pin at zoom-13 mercator pixels.
    static std::shared_ptr<GeoPin> pinAt(double x, double y) {
        // The constructor arguments are left empty; these tests only use the position set next,
        // which is what the overlay files pins under.
        auto pin = std::make_shared<GeoPin>(std::nullopt, nullptr, std::nullopt, nullptr);
        pin->setMercXY(GeoXYDouble{x, y});
        return pin;
    }
    static GeoTile tile(int32_t x, int32_t y, int32_t z) {
        // Layer property 0 serves every tile here; the tests vary only x, y and z.
        GeoTile t(GeoMapLayerProperty::getInstance(0));
        t.xyz() = {x, y, z};
        return t;
    }
    // The clusters under one tile at zoom z.
    std::vector<Pins> clustersAt(int32_t x, int32_t y, int32_t z) {
        // Asking is also what builds the index at z, so tests that call this and drop the result
        // do it to build that zoom's index.
        return overlay->getVisiblePinsAtZ(z, {tile(x, y, z)});
    }
    Pins add(std::initializer_list<std::pair<double, double>> points) {
        // Pins come back in the order added, so p[0], p[1] and so on match the overlay's own
        // order.
        Pins pins;
        for (auto [x, y] : points) {
            pins.push_back(pinAt(x, y));
            overlay->addPin(pins.back());
        }
        return pins;
    }

    std::shared_ptr<GeoOverlay> overlay;
};

// The expected counts put the reach at about 13.33 zoom-13 pixels at zoom 13, doubling with each
// zoom out.
TEST_F(PinOverlayTest, PinsCloserThanThirteenPixelsAtTheZoomShareACluster) {
    struct Case {
        double distance;  // zoom-13 pixels, along x inside tile (0, 0) of zoom 12 and 13
        int32_t z;
        size_t clusters;
    };
    // At zoom 12 distances halve: 26 is 13 pixels (one cluster) and 27 is 13.5 (two). At zoom 10,
    // 100 is 12.5 (one). At zoom 13, 13.3 joins and 13.34 does not.
    const Case cases[] = {{10, 13, 1}, {14, 13, 2}, {20, 12, 1}, {20, 13, 2}, {26, 12, 1},
                          {27, 12, 2}, {100, 10, 1}, {13.3, 13, 1}, {13.34, 13, 2}};
    for (const auto& c : cases) {
        overlay->clear();
        // Clearing between cases drops both pins and indexes, so each case clusters its own two
        // pins.
        add({{100, 100}, {100 + c.distance, 100}});
        EXPECT_EQ(c.clusters, clustersAt(0, 0, c.z).size())
            << "distance " << c.distance << " at zoom " << c.z;
    }
}

TEST_F(PinOverlayTest, ATileBorderSeparatesNeighbours) {
    // With 512-pixel tiles, x 511 and 513 fall in zoom-13 tiles 0 and 1, so only 2 pixels apart
    // they still get separate keys. At zoom 12 one tile spans 1024 zoom-13 pixels, so both share
    // tile 0 and merge.
    add({{511, 100}, {513, 100}});
    EXPECT_EQ(1u, clustersAt(0, 0, 13).size());
    EXPECT_EQ(1u, clustersAt(1, 0, 13).size());
    EXPECT_EQ(1u, clustersAt(0, 0, 12).size()) << "one tile at zoom 12";
    // Negative coordinates floor towards minus infinity.
    overlay->clear();
    add({{-1, -1}});
    EXPECT_EQ(1u, clustersAt(-1, -1, 13).size());
    EXPECT_TRUE(clustersAt(0, 0, 13).empty());
}

TEST_F(PinOverlayTest, AClusterKeepsItsFoundersPlace) {
    // Reach is measured from the cluster's founder. B (10 from A) joins A, but C is 20 from A, so
    // it founds its own cluster even though it is only 10 from B.
    const Pins p = add({{100, 100}, {110, 100}, {120, 100}});  // B near A, C near B only
    const auto clusters = clustersAt(0, 0, 13);
    ASSERT_EQ(2u, clusters.size());
    EXPECT_EQ((Pins{p[0], p[1]}), clusters[0]);
    EXPECT_EQ((Pins{p[2]}), clusters[1]);
}

TEST_F(PinOverlayTest, IndexesAreBuiltOnFirstRequestAndThenMaintained) {
    const Pins p = add({{100, 100}});
    // Adding pins builds nothing; an index appears only when a zoom is first asked for.
    EXPECT_FALSE(overlay->hasIndexAtZ(13));
    ASSERT_EQ(1u, clustersAt(0, 0, 13).size());
    EXPECT_TRUE(overlay->hasIndexAtZ(13));
    EXPECT_FALSE(overlay->hasIndexAtZ(12)) << "only the zoom asked for";

    // These are added after zoom 13 was built, so addPin must file them there: (105, 100) is 5
    // from p[0] and joins its cluster, and (300, 300) founds another.
    const Pins q = add({{105, 100}, {300, 300}});
    auto clusters = clustersAt(0, 0, 13);
    ASSERT_EQ(2u, clusters.size());
    EXPECT_EQ((Pins{p[0], q[0]}), clusters[0]);
    size_t atTwelve = 0;
    for (const auto& c : clustersAt(0, 0, 12)) atTwelve += c.size();
    EXPECT_EQ(3u, atTwelve) << "a zoom asked for later sees every pin";

    overlay->clear();
    EXPECT_FALSE(overlay->hasIndexAtZ(13));
    EXPECT_EQ(0, overlay->size());
    EXPECT_TRUE(clustersAt(0, 0, 13).empty());
}

// Zooms 13 and 15 are built first, so each move below must refile the pin in both indexes.
TEST_F(PinOverlayTest, MovesRefileThePinAtEveryBuiltZoom) {
    const Pins p = add({{100, 100}, {300, 100}});
    clustersAt(0, 0, 13);
    clustersAt(0, 0, 15);

    p[0]->setMercXY(GeoXYDouble{105, 100});  // inside its own cluster's reach
    auto clusters = clustersAt(0, 0, 13);
    ASSERT_EQ(2u, clusters.size());
    EXPECT_EQ((Pins{p[0]}), clusters[0]);

    // At 305 the pin is 5 from p[1]'s founder, so it joins that cluster after p[1]. Its old
    // cluster is left empty and must be dropped.
    p[0]->setMercXY(GeoXYDouble{305, 100});  // into the other cluster
    clusters = clustersAt(0, 0, 13);
    ASSERT_EQ(1u, clusters.size()) << "the emptied cluster is gone";
    EXPECT_EQ((Pins{p[1], p[0]}), clusters[0]);

    p[1]->setMercXY(GeoXYDouble{5000, 5000});  // far away: a key of its own
    const auto index15 = overlay->indexAtZ(15);
    EXPECT_EQ(1u, index15.count(GeoOverlay::keyAtZ({5000, 5000}, 15)));
    EXPECT_EQ(1u, index15.count(GeoOverlay::keyAtZ({305, 100}, 15)));
    EXPECT_EQ(2u, index15.size());

    // Clearing the position takes the pin out of every index but keeps it in the overlay at its
    // old place, so index 0 still returns it.
    p[0]->setMercXY(std::nullopt);  // no position: out of every cluster, still held
    EXPECT_EQ(2, overlay->size());
    EXPECT_EQ(1u, overlay->indexAtZ(15).size());
    EXPECT_EQ(1u, overlay->indexAtZ(13).size());
    EXPECT_EQ(p[0], overlay->getAtIndex(0));

    p[0]->setMercXY(GeoXYDouble{100, 100});  // back again
    EXPECT_EQ(2u, overlay->indexAtZ(13).size());
}

TEST_F(PinOverlayTest, RemovalsAndOutOfRangePositions) {
    const Pins p = add({{100, 100}, {104, 100}});
    clustersAt(0, 0, 13);
    // Out-of-range indexes return null and leave the pins and the count as they were.
    EXPECT_EQ(nullptr, overlay->removeAtIndex(-1));
    EXPECT_EQ(nullptr, overlay->removeAtIndex(2));
    EXPECT_EQ(nullptr, overlay->getAtIndex(2));
    EXPECT_EQ(2, overlay->size());

    EXPECT_EQ(p[0], overlay->removeAtIndex(0));
    // Removal also clears the pin's owner, so its later moves no longer reach this overlay.
    EXPECT_EQ(nullptr, p[0]->ownerOverlay());
    auto clusters = clustersAt(0, 0, 13);
    ASSERT_EQ(1u, clusters.size());
    EXPECT_EQ((Pins{p[1]}), clusters[0]);

    // A removed pin that moves later does not come back into the index.
    p[0]->setMercXY(GeoXYDouble{300, 300});
    EXPECT_EQ(1u, clustersAt(0, 0, 13).size());

    EXPECT_EQ(p[1], overlay->removeAtIndex(0));
    EXPECT_TRUE(overlay->indexAtZ(13).empty()) << "the last pin takes its key with it";
    // An empty tile list asks for no keys and so gives no clusters.
    EXPECT_TRUE(overlay->getVisiblePinsAtZ(13, {}).empty());
}

TEST_F(PinOverlayTest, PinsOutliveTheirOverlay) {
    auto pin = pinAt(100, 100);
    overlay->addPin(pin);
    // The pin's link to its overlay does not keep the overlay alive; dropping the only other
    // holder destroys it, and the pin then reports no owner.
    EXPECT_EQ(overlay, pin->ownerOverlay());
    overlay.reset();
    EXPECT_EQ(nullptr, pin->ownerOverlay());
    pin->setMercXY(GeoXYDouble{1, 1});  // tells nobody
}

// (100, 100), (600, 100) and (100, 600) lie in zoom-13 tiles (0, 0), (1, 0) and (0, 1).
TEST_F(PinOverlayTest, VisiblePinsFollowTheTilesAskedFor) {
    const Pins p = add({{100, 100}, {600, 100}, {100, 600}});
    // Two zoom-14 tiles inside zoom-13 tile (0, 0) ask for that one key.
    auto clusters = overlay->getVisiblePinsAtZ(13, {tile(0, 0, 14), tile(1, 1, 14)});
    ASSERT_EQ(1u, clusters.size());
    EXPECT_EQ(p[0], clusters[0][0]);
    // One zoom-12 tile covers four zoom-13 keys, in column-then-row order.
    clusters = overlay->getVisiblePinsAtZ(13, {tile(0, 0, 12)});
    ASSERT_EQ(3u, clusters.size());
    EXPECT_EQ(p[0], clusters[0][0]);
    EXPECT_EQ(p[2], clusters[1][0]);
    EXPECT_EQ(p[1], clusters[2][0]);
    // Zooms outside the range the other tests use give an empty result rather than failing.
    EXPECT_TRUE(overlay->getVisiblePinsAtZ(21, {tile(0, 0, 21)}).empty());
    EXPECT_TRUE(overlay->getVisiblePinsAtZ(-1, {tile(0, 0, 0)}).empty());
}

TEST_F(PinOverlayTest, NamesMayNotBeginOrEndWithABlank) {
    // An empty name and one of blanks only are rejected like any other leading or trailing blank;
    // a blank inside the name is accepted below.
    for (const char* name : {"", " ", " PIN_OVERLAY", "PIN_OVERLAY ", "  TIP_OVERLAY  "}) {
        try {
            GeoOverlay::initWithName(name);
            ADD_FAILURE() << "accepted \"" << name << "\"";
        } catch (const GeoException& e) {
            EXPECT_EQ("InvalidOverlayName", e.name);
            EXPECT_EQ("Overlay name can't have space at begin and end", e.reason);
        }
    }
    EXPECT_EQ("TIP OVERLAY", GeoOverlay::initWithName("TIP OVERLAY")->name());
}

// Whatever happens to the pins, each built index files every pin with a position exactly once,
// under its own key, in a cluster founded within reach, and keeps no empty cluster or key.
TEST_F(PinOverlayTest, RandomAddsMovesAndRemovalsKeepEveryIndexSound) {
    // A fixed seed makes any failure repeat on every run.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(-1500, 1500);
    const std::vector<int32_t> zooms = {0, 9, 12, 13, 16, 20};
    for (int i = 0; i < 40; ++i) overlay->addPin(pinAt(coord(rng), coord(rng)));
    // Every zoom is built before the changes start, so the checks at the end test incremental
    // upkeep and not a fresh build.
    for (int32_t z : zooms) overlay->getVisiblePinsAtZ(z, {tile(0, 0, z)});
    for (int step = 0; step < 600; ++step) {
        // Out of ten: 0 and 1 add, 2 removes, 3 clears a position, 4 to 7 move a little and 8 and
        // 9 move far.
        const int action = static_cast<int>(rng() % 10);
        const int32_t n = overlay->size();
        // An empty overlay always gets an add, since taking rng() modulo a zero count would divide
        // by zero.
        if (action < 2 || n == 0) {
            overlay->addPin(pinAt(coord(rng), coord(rng)));
        } else if (action < 3) {
            overlay->removeAtIndex(static_cast<int32_t>(rng() % static_cast<uint32_t>(n)));
        } else if (action < 4) {
            overlay->getAtIndex(static_cast<int32_t>(rng() % static_cast<uint32_t>(n)))
                ->setMercXY(std::nullopt);
        } else {
            auto pin = overlay->getAtIndex(static_cast<int32_t>(rng() % static_cast<uint32_t>(n)));
            // A pin with no position restarts from a random point instead of stepping from one.
            const GeoXYDouble at = pin->mercXY().value_or(GeoXYDouble{coord(rng), coord(rng)});
            // Mostly small steps, so pins wander between neighbouring clusters.
            const double reach = action < 8 ? 12 : 800;
            pin->setMercXY(GeoXYDouble{at.x + (coord(rng) / 1500) * reach,
                                       at.y + (coord(rng) / 1500) * reach});
        }
    }
    // Multisets make a pin filed twice, or filed in two clusters, show up as a mismatch.
    std::multiset<const GeoPin*> expected;
    for (int32_t i = 0; i < overlay->size(); ++i) {
        if (overlay->getAtIndex(i)->mercXY()) expected.insert(overlay->getAtIndex(i).get());
    }
    for (int32_t z : zooms) {
        std::multiset<const GeoPin*> filed;
        for (const auto& [key, clusters] : overlay->indexAtZ(z)) {
            ASSERT_FALSE(clusters.empty()) << "zoom " << z;
            for (const auto& cluster : clusters) {
                ASSERT_FALSE(cluster->clusterPins.empty()) << "zoom " << z;
                // The key holding a cluster must be the key of its founder's position.
                EXPECT_TRUE(key == GeoOverlay::keyAtZ(cluster->refMercXY, z));
                for (const auto& pin : cluster->clusterPins) {
                    filed.insert(pin.get());
                    EXPECT_TRUE(key == GeoOverlay::keyAtZ(*pin->mercXY(), z)) << "zoom " << z;
                    const double dx = pin->mercXY()->x - cluster->refMercXY.x;
                    const double dy = pin->mercXY()->y - cluster->refMercXY.y;
                    // The threshold is compared with a squared distance in zoom-13 pixels, the
                    // same units as the positions.
                    EXPECT_LT(dx * dx + dy * dy, GeoOverlay::threshold(z));
                }
            }
        }
        // Equal multisets mean each pin with a position is filed once at this zoom and a pin with
        // none is not filed at all.
        EXPECT_EQ(expected, filed) << "zoom " << z;
    }
}

TEST_F(PinOverlayTest, KeysAtEveryZoomAgreeWithTheTileOfThePoint) {
    for (const GeoXYDouble p : {GeoXYDouble{0, 0}, GeoXYDouble{-0.5, 511.9},
                                GeoXYDouble{123456.7, -98765.4}}) {
        for (int32_t z = 0; z <= 20; ++z) {
            // s rescales zoom-13 pixels to zoom z. At zoom 10 s is 1/8, so (123456.7, -98765.4) is
            // looked up as (15432.0875, -12345.675).
            const double s = std::pow(2.0, z - 13);
            EXPECT_TRUE(GeoOverlay::keyAtZ(p, z) == GeoUtil::mercXYToNE({s * p.x, s * p.y}))
                << p.description() << " at zoom " << z;
        }
    }
}

}  // namespace
