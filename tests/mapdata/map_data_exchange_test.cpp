// The map-data requests against the loopback map server: chunked answers, cuts and resumes,
// HTTP errors, versions and version changes.
#include <gtest/gtest.h>

#include "mapdata/requests/map_meta_request.h"
#include "mapdata/requests/map_region_vd_request.h"
#include "mapdata/requests/map_tile_request.h"
#include "tests/mapdata/map_data_fixture.h"

namespace {

using testing_support::MapDataServer;

class MapDataExchangeTest : public MapDataFixture {
protected:
    void SetUp() override {
        MapDataFixture::SetUp();
        region = testing_support::buildRegion(testing_support::simpleRegionSpec({60, 20}));
        server.setRegion(kRegion, region);
        for (int i = 0; i < int(region.tiles.size()); ++i) allTiles.insert(i);
    }

    std::unique_ptr<MapMetaRequest> metaRequest() {
        return std::make_unique<MapMetaRequest>(
            context, observer, [this](int code, int status) { ends.emplace_back(code, status); });
    }
    std::unique_ptr<MapTileRequest> tileRequest() {
        return std::make_unique<MapTileRequest>(
            context, observer, [this](int code, int status) { ends.emplace_back(code, status); },
            [this](int length, int) { received += length; });
    }
    // Sends and waits for the report of a non-blocking exchange.
    template <class F>
    std::pair<int, int> exchange(F send) {
        const size_t before = ends.size();
        send();
        EXPECT_TRUE(waitFor([&] { return ends.size() > before; }));
        return ends.size() > before ? ends.back() : std::pair<int, int>{-1, -1};
    }
    void fillMissing(MapTileRequest& tiles, bool sync) {
        tiles.offLenArray.clear();
        for (const _qx_lostdata& r : missingRanges()) tiles.offLenArray.emplace_back(r.offset, r.length);
        if (sync)
            tiles.sendSynchronousRequest(kRegion);
        else
            exchange([&] { tiles.sendTileRequestWithRid(kRegion); });
    }

    testing_support::BuiltRegion region;
    std::set<int> allTiles;
    std::shared_ptr<int> observer = std::make_shared<int>(0);
    std::vector<std::pair<int, int>> ends;
    long received = 0;
};

TEST_F(MapDataExchangeTest, RegionFillsFromMetaAndRangesInSmallChunks) {
    // The first chunk ends inside the cake head; every later one is 7 bytes.
    server.setChunking(3, 7);
    auto meta = metaRequest();
    EXPECT_EQ(std::make_pair(200, 200), exchange([&] { meta->sendMetaRequestWithRid(kRegion); }));
    EXPECT_EQ(region.dataFileWithMissing(allTiles), stored());
    EXPECT_FALSE(exists(metaPath()));

    auto tiles = tileRequest();
    fillMissing(*tiles, false);
    EXPECT_EQ(std::make_pair(200, 200), ends.back());
    EXPECT_EQ(region.dataFile, stored());
    EXPECT_TRUE(missingRanges().empty());
    EXPECT_EQ(long(region.dataFile.size() - region.tilesStart), received);

    const auto seen = server.mapRequests();
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ("md", seen[0].at);
    EXPECT_EQ("rq", seen[1].at);
    EXPECT_EQ(std::vector<int>{kRegion}, seen[1].rids);
    EXPECT_EQ("td", seen[2].at);
    EXPECT_EQ("1.2.5.3.4", seen[2].vd);
}

TEST_F(MapDataExchangeTest, MetaResumesAfterACut) {
    server.setChunking(5, 11);
    server.pushFault(MapDataServer::Fault::cut("md", 40));
    auto meta = metaRequest();
    EXPECT_EQ(0, exchange([&] { meta->sendMetaRequestWithRid(kRegion); }).second);
    const auto kept = testing_support::readFileBytes(metaPath());
    ASSERT_GE(kept.size(), 16u) << "what arrived before the cut is kept";
    const auto whole = region.metaFile();
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), whole.begin()));
    EXPECT_FALSE(exists(dataPath()));

    EXPECT_EQ(std::make_pair(200, 200), exchange([&] { meta->sendMetaRequestWithRid(kRegion); }));
    const auto seen = server.mapRequests();
    EXPECT_EQ(kept.size(), seen.back().off);
    EXPECT_EQ("1.2.5.3.4", seen.back().vd);
    EXPECT_EQ(region.dataFileWithMissing(allTiles), stored());

    // Ranges cut off half-way: the tiles that arrived whole are present, the rest asked again.
    server.pushFault(MapDataServer::Fault::cut("td", 150));
    auto tiles = tileRequest();
    fillMissing(*tiles, false);
    EXPECT_EQ(0, ends.back().second);
    EXPECT_FALSE(missingRanges().empty());
    fillMissing(*tiles, false);
    EXPECT_EQ(region.dataFile, stored());
}

TEST_F(MapDataExchangeTest, BlockingExchanges) {
    auto meta = metaRequest();
    meta->sendSynchronousRequest(kRegion);
    EXPECT_EQ(std::make_pair(200, 200), ends.back());
    auto tiles = tileRequest();
    fillMissing(*tiles, true);
    EXPECT_EQ(std::make_pair(200, 200), ends.back());
    EXPECT_EQ(region.dataFile, stored());

    // Nothing listening: failure reported with status 0, then the exception; the URL goes back
    // to its default.
    engine->removeRegionDataWithRid(kRegion);
    urls->urlDownLoadMap = "http://127.0.0.1:1/quantum3D/string";
    EXPECT_THROW(meta->sendSynchronousRequest(kRegion), NotHTTPURLResponse);
    EXPECT_EQ(0, ends.back().second);
    EXPECT_EQ(server.downloadMapUrl(), urls->urlDownLoadMap);
    EXPECT_FALSE(exists(metaPath())) << "nothing came, so nothing is kept";
}

TEST_F(MapDataExchangeTest, AnEmptyAnswerLeavesNoMetaFile) {
    for (bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "blocking" : "non-blocking");
        server.pushFault(MapDataServer::Fault::bytes("md", {}));
        auto meta = metaRequest();
        if (sync)
            meta->sendSynchronousRequest(kRegion);
        else
            exchange([&] { meta->sendMetaRequestWithRid(kRegion); });
        EXPECT_FALSE(exists(metaPath()));
        EXPECT_FALSE(exists(dataPath()));
    }
}

TEST_F(MapDataExchangeTest, HttpErrorsPutTheDefaultUrlBack) {
    urls->urlDownLoadMap = server.url("/elsewhere");  // answered 404 by the loopback server
    auto meta = metaRequest();
    EXPECT_EQ(404, exchange([&] { meta->sendMetaRequestWithRid(kRegion); }).second);
    EXPECT_EQ(server.downloadMapUrl(), urls->urlDownLoadMap);
    EXPECT_EQ(server.downloadMapUrl(), meta->requestUrl);

    server.pushFault(MapDataServer::Fault::status("md", 500));
    EXPECT_EQ(500, exchange([&] { meta->sendMetaRequestWithRid(kRegion); }).second);
    EXPECT_EQ(std::make_pair(200, 200), exchange([&] { meta->sendMetaRequestWithRid(kRegion); }));
    EXPECT_TRUE(exists(dataPath()));
}

TEST_F(MapDataExchangeTest, RegionVersions) {
    const auto country = testing_support::buildRegion(
        testing_support::simpleRegionSpec({3, 2}, {2, 0, 1, 44, 0, 7}));
    server.setRegion(-3, country);
    std::optional<MapRegionVdRequest::VersionDictionary> got;
    int code = -1;
    bool done = false;
    MapRegionVdRequest versions(context, observer, [&](const auto& dictionary, int c) {
        got = dictionary;
        code = c;
        done = true;
    });
    versions.sendRegionInfoRequestWithRid("rid=2&rid=-3&rid=1", 2, false);
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(200, code);
    ASSERT_TRUE(got);
    EXPECT_EQ((MapRegionVdRequest::VersionDictionary{
                  {"2", "1.2.5.3.4&" + std::to_string(region.dataFile.size())},
                  {"-3", "2.0.300.0.7&" + std::to_string(country.dataFile.size())}}),
              *got);
    versions.sendRegionInfoRequestWithRid("rid=2", 1, true);
    EXPECT_EQ((MapRegionVdRequest::VersionDictionary{{"2", "1.2.5.3.4"}}), *got);

    // A tile request for a region the server does not list: the answer's code with status 0,
    // and no tile bytes are asked for.
    server.removeRegion(kRegion);
    auto tiles = tileRequest();
    tiles->offLenArray = {{100, 5}};
    EXPECT_EQ(std::make_pair(200, 0), exchange([&] { tiles->sendTileRequestWithRid(kRegion); }));
    EXPECT_TRUE(tiles->offLenArray.empty());
    EXPECT_EQ("rq", server.mapRequests().back().at);
}

TEST_F(MapDataExchangeTest, ChangedVersionRemovesTheRegion) {
    auto meta = metaRequest();
    meta->sendSynchronousRequest(kRegion);
    auto tiles = tileRequest();
    fillMissing(*tiles, true);  // learns version 1.2.5.3.4
    ASSERT_EQ(region.dataFile, stored());

    // The server moves on: a known version still answers the tile request with 404 (the old
    // version is gone), which removes the local data.
    auto newer = testing_support::buildRegion(testing_support::simpleRegionSpec({60, 20}, {1, 3, 0, 0, 0, 0}));
    server.setRegion(kRegion, newer);
    testing_support::writeRegionFiles(dataPath(), region, {4});
    fillMissing(*tiles, true);
    EXPECT_EQ(404, ends.back().first);
    EXPECT_FALSE(exists(dataPath()));

    // With the version asked afresh, a local file of another version is removed before any
    // bytes are asked for, and the request reports success.
    testing_support::writeRegionFiles(dataPath(), region, {4});
    const size_t asked = server.mapRequests().size();
    fillMissing(*tiles, true);
    EXPECT_EQ(std::make_pair(200, 200), ends.back());
    EXPECT_FALSE(exists(dataPath()));
    ASSERT_EQ(asked + 1, server.mapRequests().size());
    EXPECT_EQ("rq", server.mapRequests().back().at);

    // The next round fetches the new region whole.
    meta->sendSynchronousRequest(kRegion);
    fillMissing(*tiles, true);
    EXPECT_EQ(newer.dataFile, stored());
}

// A server that never stops sending: each kind of answer fails at what it can legitimately be
// (a meta file's most, the ranges asked for, a few bytes per region asked), through the kind's
// failure report, blocking or not, and puts the default URL back.
TEST_F(MapDataExchangeTest, AnswersThatNeverEndFailAtTheirKindsBound) {
    // Past every bound, so a client without one of its own sees the server give up instead.
    auto sent = server.answerEndlessly("/endless", size_t{320} << 20);
    const size_t kSlack = testing_support::LoopbackServer::bytesInFlightAtMost();

    auto meta = metaRequest();
    auto tiles = tileRequest();
    int versionsCode = -1;
    bool versionsDecoded = false;
    MapRegionVdRequest regionVersions(context, observer, [&](const auto& got, int code) {
        versionsDecoded = got.has_value();
        versionsCode = code;
    });
    size_t reports = 0;
    // The HTTP status of the kind's report, -1 before it came.
    auto endStatus = [&] { return ends.size() > reports ? ends.back().second : -1; };
    struct Case {
        const char* kind;
        std::function<void(bool sync)> send;
        size_t bound;
        std::function<int()> reportedStatus;
    };
    const std::vector<Case> cases = {
        {"meta block",
         [&](bool sync) {
             if (sync)
                 meta->sendSynchronousRequest(kRegion);
             else
                 meta->sendMetaRequestWithRid(kRegion);
         },
         MapMetaRequest::kMaxMetaFileBytes + DecodeCake::kMaxHeadBytes, endStatus},
        {"tile bytes",
         [&](bool sync) {
             tiles->vdDic[std::to_string(kRegion)] = "1.2.5.3.4";
             tiles->offLenArray.clear();
             for (const _qx_lostdata& r : missingRanges()) tiles->offLenArray.emplace_back(r.offset, r.length);
             if (sync)
                 tiles->sendSynchronousRequest(kRegion);
             else
                 tiles->sendTileRequestWithRid(kRegion);
         },
         region.dataFile.size() - region.tilesStart + DecodeCake::kMaxHeadBytes, endStatus},
        {"region versions",
         [&](bool sync) { regionVersions.sendRegionInfoRequestWithRid("rid=2&rid=1", 2, sync); },
         DecodeCake::kMaxHeadBytes + 2 * MapRegionVdRequest::kMaxBytesPerRegion,
         [&] { return versionsCode; }},
    };
    for (const Case& c : cases) {
        // The tile request asks for the bytes of a region whose head has come.
        if (std::string(c.kind) == "tile bytes") {
            ASSERT_EQ(std::make_pair(200, 200), exchange([&] { meta->sendMetaRequestWithRid(kRegion); }));
        }
        for (bool sync : {false, true}) {
            SCOPED_TRACE(std::string(c.kind) + (sync ? ", blocking" : ", non-blocking"));
            urls->urlDownLoadMap = server.url("/endless");
            versionsCode = -1;
            versionsDecoded = true;
            reports = ends.size();
            const size_t before = *sent;
            if (sync) {
                EXPECT_THROW(c.send(true), NotHTTPURLResponse);
            } else {
                c.send(false);
                ASSERT_TRUE(waitFor([&] { return c.reportedStatus() >= 0; }));
            }
            EXPECT_EQ(0, c.reportedStatus());
            EXPECT_LT(*sent - before, c.bound + kSlack);
            EXPECT_EQ(server.downloadMapUrl(), urls->urlDownLoadMap);
            EXPECT_FALSE(exists(metaPath()));
        }
    }
    EXPECT_FALSE(versionsDecoded);
}

}  // namespace
