// The city download manager against the loopback map server: the walk over a city's regions,
// stopping and resuming, retries on the virtual clock, the city's total size.
#include "mapdata/downloads/download_map_manager.h"

#include <gtest/gtest.h>

#include <map>

#include "mapdata/requests/map_tile_request.h"
#include "tests/mapdata/map_data_fixture.h"
#include "tests/support/cake_writer.h"

namespace {

using testing_support::MapDataServer;

constexpr int kBeijing = 1;   // regions 0 and 1
constexpr int kShanghai = 7;  // no regions

// The fixture gives the server both built regions of the city. make() keeps the new manager in
// `manager` and wires its callbacks into the counters below. Tests that need other callbacks
// assign `manager` themselves, replacing what make() built.
class DownloadMapManagerTest : public MapDataFixture {
protected:
    void SetUp() override {
        MapDataFixture::SetUp();
        // Region 0 is the larger: ranges of it would lie beyond the end of region 1.
        regions[0] = testing_support::buildRegion(
            testing_support::simpleRegionSpec({120, 50, 30}, {1, 3, 0, 7, 0, 1}));
        regions[1] = testing_support::buildRegion(testing_support::simpleRegionSpec({60, 20}));
        // Each region is served under its own rid. Cases that swap in a damaged region call
        // setRegion again and restore it afterwards.
        for (auto& [rid, region] : regions) server.setRegion(rid, region);
    }
    void TearDown() override {
        // The manager is dropped before the base teardown runs, so it is gone before anything the
        // fixture owns is torn down.
        manager.reset();
        MapDataFixture::TearDown();
    }

    std::shared_ptr<DownloadMapManager> make(int cityId) {
        // The byte callback reads `manager->rid()` at the time of the report. So bytes count
        // towards whichever region the walk is on, and this relies on `manager` being assigned by
        // the time the first bytes arrive.
        manager = DownloadMapManager::initWithCityId(
            cityId, [this](int32_t rid) { metasFinished.push_back(rid); },
            [this](int64_t bytes) { bytesByRegion[manager->rid()] += bytes; },
            [this] { ++allDataReports; }, context);
        return manager;
    }
    std::string dataPath(int rid) const {
        // Only rids 0 and 1 are meaningful here: rid 0 maps to the first file, and every other rid
        // maps to the second.
        return mapData() + (rid == 0 ? "/beijing/beijing.dat" : "/beijing/beijingjiaoqu.dat");
    }
    std::vector<uint8_t> stored(int rid) const { return testing_support::readFileBytes(dataPath(rid)); }
    bool waitForAllData() {
        // This is true once the all-data callback has fired at least once. Tests that expect a
        // second report wait for the count itself instead.
        return waitFor([&] { return allDataReports > 0; });
    }
    size_t requestsOf(const std::string& at) const {
        // Requests are counted over everything the server has seen, so tests compare against a
        // count taken earlier.
        size_t n = 0;
        for (const auto& r : server.mapRequests()) n += r.at == at;
        return n;
    }
    // Lets the loop run until no exchange is open, so nothing is in flight.
    void settle() {
        waitFor([] { return kit::HttpClient::shared().openTransfers() == 0; });
        // Draining the loop after the last exchange closes lets the completion callbacks posted to
        // it run before the test checks state.
        kit::RunLoop::main().runUntilIdle();
    }

    std::map<int, testing_support::BuiltRegion> regions;
    std::shared_ptr<DownloadMapManager> manager;
    std::vector<int32_t> metasFinished;
    // Default-constructed entries start at zero, so the += in make() needs no setup.
    std::map<int32_t, int64_t> bytesByRegion;
    int allDataReports = 0;
};

}  // namespace

TEST_F(DownloadMapManagerTest, WholeCityDownloadWritesEveryRegionAsGenerated) {
    server.setChunking(3, 1000);
    make(kBeijing);
    EXPECT_EQ(manager->ridArray(), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(manager->cityName(), "北京");
    int64_t total = -1;
    manager->getCityMapDataInfoWithSetMapTotalSizeAction([&](int64_t bytes) { total = bytes; });
    ASSERT_TRUE(waitFor([&] { return total >= 0; }));
    EXPECT_EQ(total, int64_t(regions[0].dataFile.size() + regions[1].dataFile.size()));

    manager->startDownloadingMapData();
    ASSERT_TRUE(waitForAllData());

    for (int rid : {0, 1}) {
        SCOPED_TRACE(rid);
        EXPECT_TRUE(stored(rid) == regions[rid].dataFile);
        EXPECT_TRUE(missingRanges(rid).empty());
        // Only bytes from tilesStart to the end pass through the byte callback. The meta part
        // ahead of the tiles is not counted.
        EXPECT_EQ(bytesByRegion[rid], int64_t(regions[rid].dataFile.size() - regions[rid].tilesStart));
    }
    EXPECT_EQ(metasFinished, (std::vector<int32_t>{0, 1}));
    // An index of 2 is one past the two rids, and rid -1 marks that no region is current once the
    // walk is done.
    EXPECT_EQ(manager->curRidIndex(), 2);
    EXPECT_EQ(manager->rid(), -1);
    EXPECT_EQ(allDataReports, 1);
    // Region by region: each meta block before that region's ranges, never back to an
    // earlier region.
    int lastRid = -1;
    for (const auto& r : server.mapRequests()) {
        // rq requests with v 2 are left out of the order check. Other rq requests are placed by
        // the first rid they list.
        if (r.at == "rq" && r.v == 2) continue;
        const int rid = r.at == "rq" ? r.rids.at(0) : r.rid;
        EXPECT_GE(rid, lastRid) << r.at;
        lastRid = rid;
    }
    // One md request per region, so a region's meta block is never fetched twice.
    EXPECT_EQ(requestsOf("md"), 2u);

    // A finished city reports at once without asking anything.
    const size_t before = server.mapRequests().size();
    manager->startDownloadingMapData();
    // The report comes synchronously inside the call, with no loop turn, and no request is sent.
    EXPECT_EQ(allDataReports, 2);
    EXPECT_EQ(server.mapRequests().size(), before);
}

TEST_F(DownloadMapManagerTest, StopKeepsProgressAndStartResumesIt) {
    server.setChunking(3, 64);
    make(kBeijing);
    // Stops in the middle of the first tile answer of region 1, which pauses after its first
    // bytes.
    bool stopped = false;
    // This replaces the manager make() created. Once region 1's meta block is finished, the next
    // td answer pauses, and the first bytes reported for region 1 stop the walk.
    manager = DownloadMapManager::initWithCityId(
        kBeijing,
        [this](int32_t rid) {
            metasFinished.push_back(rid);
            if (rid == 1) server.pushFault(MapDataServer::Fault::pause("td", 200));
        },
        [&](int64_t) {
            if (manager->rid() == 1 && !stopped) {
                stopped = true;
                manager->stopDownloadingMapData();
            }
        },
        [this] { ++allDataReports; }, context);
    manager->startDownloadingMapData();
    ASSERT_TRUE(waitFor([&] { return stopped; }));
    // The paused exchange must close before the server is released, or its remaining bytes could
    // still arrive.
    settle();
    server.resumePaused();
    const size_t requestsWhenStopped = server.mapRequests().size();
    EXPECT_TRUE(stored(0) == regions[0].dataFile);
    EXPECT_FALSE(missingRanges(1).empty());
    EXPECT_FALSE(manager->mapTileRequest().offLenArray.empty()) << "the stopped answer's ranges";
    // A minute passing sends nothing, so a stop leaves no retry pending.
    clock.advance(60);
    EXPECT_EQ(server.mapRequests().size(), requestsWhenStopped);
    EXPECT_EQ(allDataReports, 0);

    manager->startDownloadingMapData();
    ASSERT_TRUE(waitForAllData());
    EXPECT_TRUE(stored(1) == regions[1].dataFile);
    EXPECT_EQ(metasFinished, (std::vector<int32_t>{0, 1}));
    // Region 0 was complete: the walk resumed at region 1.
    for (size_t i = requestsWhenStopped; i < server.mapRequests().size(); ++i)
        EXPECT_NE(server.mapRequests()[i].rid, 0);
}

TEST_F(DownloadMapManagerTest, LeftOverRangesNeverReachAnotherRegion) {
    server.setChunking(3, 64);
    // The pause is queued before the walk starts, so region 0's first td answer is the one held
    // back, and it is stopped mid-answer.
    server.pushFault(MapDataServer::Fault::pause("td", 200));
    bool stopped = false;
    manager = DownloadMapManager::initWithCityId(
        kBeijing, [](int32_t) {},
        [&](int64_t) {
            if (manager->rid() == 0 && !stopped) {
                stopped = true;
                manager->stopDownloadingMapData();
            }
        },
        [this] { ++allDataReports; }, context);
    manager->startDownloadingMapData();
    ASSERT_TRUE(waitFor([&] { return stopped; }));
    settle();
    server.resumePaused();
    // The stopped answer's ranges belong to region 0 and are still kept.
    ASSERT_FALSE(manager->mapTileRequest().offLenArray.empty());
    // Region 0 is completed meanwhile by someone else (the map's own downloader).
    for (const _qx_lostdata& r : missingRanges(0))
        engine->writeRegion(0, r.offset, r.length, regions[0].dataFile.data() + r.offset);
    ASSERT_TRUE(missingRanges(0).empty());

    manager->startDownloadingMapData();
    ASSERT_TRUE(waitForAllData());
    EXPECT_TRUE(stored(0) == regions[0].dataFile);
    EXPECT_TRUE(stored(1) == regions[1].dataFile);
    for (const auto& r : server.mapRequests()) {
        if (r.at != "td" || r.rid != 1) continue;
        // Region 0's file is larger than region 1's, so a leftover region 0 range sent with rid 1
        // would end past region 1's size.
        for (const auto& [off, len] : r.ranges)
            EXPECT_LE(size_t(off + len), regions[1].dataFile.size()) << "a range of region 0";
    }
}

TEST_F(DownloadMapManagerTest, FailuresAreRetriedAfterFifteenSeconds) {
    server.pushFault(MapDataServer::Fault::status("md", 500));
    make(kBeijing);
    manager->startDownloadingMapData();
    ASSERT_TRUE(waitFor([&] { return manager->isWaitingForRetry(); }));
    EXPECT_EQ(requestsOf("md"), 1u);
    // At 14.9 s the retry has not fired yet. The next 0.2 s takes the clock past 15 s.
    clock.advance(14.9);
    EXPECT_EQ(requestsOf("md"), 1u);

    // The retry fetches the meta block; then a tile answer is cut short and waits 15 s again.
    server.pushFault(MapDataServer::Fault::cut("td", 20));
    // The fault is queued before the retry fires, so the first tile answer after the retried meta
    // block is cut.
    clock.advance(0.2);
    ASSERT_TRUE(waitFor([&] { return manager->isWaitingForRetry(); }));
    EXPECT_EQ(requestsOf("md"), 2u);
    EXPECT_EQ(metasFinished, std::vector<int32_t>{0});
    const size_t tileRequests = requestsOf("td");
    clock.advance(15);
    ASSERT_TRUE(waitForAllData());
    EXPECT_GT(requestsOf("td"), tileRequests);
    EXPECT_TRUE(stored(0) == regions[0].dataFile);
    EXPECT_TRUE(stored(1) == regions[1].dataFile);
}

TEST_F(DownloadMapManagerTest, RegionTheServerRefusesIsAskedAgainOnlyAfterTheRetryTime) {
    // The refusal comes as a code inside the answer, not an HTTP status. No meta block finishes
    // until the retry after 15 s.
    server.pushFault(MapDataServer::Fault::code("md", 404));
    make(kBeijing);
    manager->startDownloadingMapData();
    ASSERT_TRUE(waitFor([&] { return manager->isWaitingForRetry(); }));
    EXPECT_EQ(requestsOf("md"), 1u);
    EXPECT_TRUE(metasFinished.empty());
    clock.advance(15);
    ASSERT_TRUE(waitForAllData());
    EXPECT_EQ(metasFinished, (std::vector<int32_t>{0, 1}));
}

// Answers that leave what was asked missing, or that carry a server failure inside a 200: the
// walk asks for the same pieces again 15 s later, not before.
TEST_F(DownloadMapManagerTest, PiecesAnAnswerLeftMissingAreAskedAgainOnlyAfterFifteenSeconds) {
    using testing_support::CakeWriter;
    const std::vector<uint8_t> shortAnswer =
        CakeWriter().response(200).byteStream(regions[0].dataFile).bytes(1);
    std::set<int> allTiles;
    for (int i = 0; i < int(regions[0].tiles.size()); ++i) allTiles.insert(i);
    // Region 0 as built, but with every tile marked missing. Serving it makes the ranges written
    // from it still read as missing.
    testing_support::BuiltRegion blank = regions[0];  // tiles that still read as missing
    blank.dataFile = regions[0].dataFileWithMissing(allTiles);
    struct Case {
        const char* what;
        const char* at;  // the kind of request that gets the bad answer
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"meta answer with a server failure", "md", [&] { server.pushFault(MapDataServer::Fault::code("md", 500)); }},
        {"range answer with a server failure", "td", [&] { server.pushFault(MapDataServer::Fault::code("td", 502)); }},
        {"meta answer whose item count is short", "md",
         [&] { server.pushFault(MapDataServer::Fault::bytes("md", shortAnswer)); }},
        {"range answer whose item count is short", "td",
         [&] { server.pushFault(MapDataServer::Fault::bytes("td", shortAnswer)); }},
        {"ranges written but still damaged", "td", [&] { server.setRegion(0, blank); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without the city's stored data or caches, with the good region 0 served
        // again before its fault is arranged.
        engine->removeCityDataWithCityName("北京");
        qx_clear_caches();
        server.setRegion(0, regions[0]);
        c.arrange();
        const size_t before = server.mapRequests().size();
        make(kBeijing);
        manager->startDownloadingMapData();
        ASSERT_TRUE(waitFor([&] { return manager->isWaitingForRetry(); }));
        settle();
        const std::vector<MapDataServer::MapRequest> asked = server.mapRequests();
        ASSERT_GT(asked.size(), before);
        // The last request before the wait is the faulted kind, for region 0.
        EXPECT_EQ(asked.back().at, c.at);
        EXPECT_EQ(asked.back().rid, 0);

        // The good region is restored before the retry, so the retry can complete the city.
        server.setRegion(0, regions[0]);
        clock.advance(14.9);
        settle();
        EXPECT_EQ(server.mapRequests().size(), asked.size());
        // 14.9 s plus 0.1 s makes exactly 15 s, the point at which the retry is sent.
        clock.advance(0.1);
        ASSERT_TRUE(waitForAllData());
        ASSERT_GT(server.mapRequests().size(), asked.size());
        // The retry asks again for the same kind of piece for region 0 before anything else.
        EXPECT_EQ(server.mapRequests()[asked.size()].at, c.at);
        EXPECT_EQ(server.mapRequests()[asked.size()].rid, 0);
        EXPECT_TRUE(stored(0) == regions[0].dataFile);
        manager.reset();
        // Dropping the manager and zeroing the count lets the next case's waitForAllData wait for
        // its own report.
        allDataReports = 0;
    }
}

TEST_F(DownloadMapManagerTest, CityWhoseSizeNeverArrivedStillDownloads) {
    // The size request fails with a status, so the size goes into its own retry wait.
    server.pushFault(MapDataServer::Fault::status("rq", 500));
    make(kBeijing);
    int64_t total = -1;
    manager->getCityMapDataInfoWithSetMapTotalSizeAction([&](int64_t bytes) { total = bytes; });
    ASSERT_TRUE(waitFor([&] { return manager->isWaitingForSizeRetry(); }));

    // The walk starts while the size waits for its retry, and fails once itself.
    server.pushFault(MapDataServer::Fault::status("md", 500));
    manager->startDownloadingMapData();
    ASSERT_TRUE(waitFor([&] { return manager->isWaitingForRetry(); }));
    EXPECT_TRUE(manager->isWaitingForSizeRetry()) << "the walk's retry replaced the size's";
    EXPECT_EQ(total, -1);

    // One 15 s advance brings both the walk and the city's size to completion.
    clock.advance(15);
    ASSERT_TRUE(waitForAllData());
    ASSERT_TRUE(waitFor([&] { return total >= 0; }));
    EXPECT_EQ(total, int64_t(regions[0].dataFile.size() + regions[1].dataFile.size()));
}

TEST_F(DownloadMapManagerTest, CityWithoutRegionsAsksNothingAndIsComplete) {
    make(kShanghai);
    EXPECT_TRUE(manager->ridArray().empty());
    bool sized = false;
    manager->getCityMapDataInfoWithSetMapTotalSizeAction([&](int64_t) { sized = true; });
    manager->startDownloadingMapData();
    // With no regions, the all-data report comes synchronously from the start call.
    EXPECT_EQ(allDataReports, 1);
    settle();
    // The size callback is never called for a city without regions, even after the loop settles.
    EXPECT_FALSE(sized);
    EXPECT_TRUE(server.mapRequests().empty());
}

TEST_F(DownloadMapManagerTest, UpdateDownloadsTheCityAnew) {
    make(kBeijing);
    manager->startDownloadingMapData();
    ASSERT_TRUE(waitForAllData());
    const size_t versionRequests = requestsOf("rq");

    manager->updateMapData();
    // Updating resets the walk to the first region and deletes both region files.
    EXPECT_EQ(manager->curRidIndex(), 0);
    EXPECT_FALSE(exists(dataPath(0)));
    EXPECT_FALSE(exists(dataPath(1)));
    manager->startDownloadingMapData();
    ASSERT_TRUE(waitFor([&] { return allDataReports == 2; }));
    EXPECT_TRUE(stored(0) == regions[0].dataFile);
    EXPECT_TRUE(stored(1) == regions[1].dataFile);
    // Each region's meta block is fetched once per download, so two downloads of two regions make
    // four md requests.
    EXPECT_EQ(requestsOf("md"), 4u);
    // The server versions were forgotten and asked again.
    EXPECT_EQ(requestsOf("rq"), 2 * versionRequests);
}
