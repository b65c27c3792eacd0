// The map-data requests without the network: parameter strings, meta file resumption, version
// comparison, range writing and answers fed in chosen chunks.
#include <gtest/gtest.h>

#include <fstream>

#include "mapdata/requests/map_meta_request.h"
#include "mapdata/requests/map_region_vd_request.h"
#include "mapdata/requests/map_tile_request.h"
#include "tests/mapdata/map_data_fixture.h"
#include "tests/support/cake_writer.h"

namespace {

using testing_support::CakeWriter;

// Drives the request objects directly rather than through the loopback server: each test sets
// fields, calls createQueryPara, initMetaFile or writeDataToFile, or pushes answer bytes in
// through feed, then checks the parameter string, the files under mapData() and the reports
// gathered in ends.
class MapDataRequestsTest : public MapDataFixture {
protected:
    // Handed to every request this fixture builds, and held here so it lives as long as the test
    // object.
    std::shared_ptr<int> observer = std::make_shared<int>(0);
    std::vector<std::pair<int, int>> ends;  // (response code, HTTP status) per report

    std::unique_ptr<MapMetaRequest> metaRequest() {
        return std::make_unique<MapMetaRequest>(
            context, observer, [this](int code, int status) { ends.emplace_back(code, status); });
    }
    // The progress callback is null, so these tests check what was written through stored() rather
    // than through a byte count.
    std::unique_ptr<MapTileRequest> tileRequest() {
        return std::make_unique<MapTileRequest>(
            context, observer, [this](int code, int status) { ends.emplace_back(code, status); },
            nullptr);
    }
    // Feeds an answer to a request in pieces of the given sizes (the rest as one last piece).
    static void feed(DownloadMapRequest& request, const std::vector<uint8_t>& answer, std::vector<size_t> sizes) {
        size_t at = 0;
        for (size_t n : sizes) {
            // Clips each piece to what is left of the answer. For example, a 30-byte answer with
            // sizes {12, 20} is sent as 12 bytes, then 18, and no tail piece follows.
            n = std::min(n, answer.size() - at);
            request.didReceiveData(request.connection(), std::span(answer).subspan(at, n));
            at += n;
        }
        // An empty sizes list sends the whole answer as one piece. A tail piece is sent only when
        // the sizes fall short, so no empty piece is ever delivered.
        if (at < answer.size())
            request.didReceiveData(request.connection(), std::span(answer).subspan(at));
        // finishedData always follows the last piece, just as a connection's end follows its data.
        request.finishedData(request.connection());
    }
};

TEST_F(MapDataRequestsTest, ParameterStrings) {
    auto meta = metaRequest();
    ASSERT_TRUE(meta->initMetaFile(7));
    meta->createQueryPara();
    // Before initMetaFile's values are changed, off is 0 and no vd parameter appears. vd is
    // appended only once a version is set.
    EXPECT_EQ("at=md&v=1&rid=7&off=0&vs=5.52.20141211I", meta->requestParameter);
    meta->off = 20000;
    meta->vd = "1.2.5.3.4";
    meta->createQueryPara();
    EXPECT_EQ("at=md&v=1&rid=7&off=20000&vs=5.52.20141211I&vd=1.2.5.3.4", meta->requestParameter);

    MapRegionVdRequest versions(context, observer, nullptr);
    versions.v = 2;
    versions.ridInfo = "rid=1&rid=2";
    versions.createQueryPara();
    // ridInfo is pasted in as given, between v and vs.
    EXPECT_EQ("at=rq&v=2&rid=1&rid=2&vs=5.52.20141211I", versions.requestParameter);

    auto tiles = tileRequest();
    tiles->rid = 2;
    tiles->vd = "1.2.5.3.4";
    tiles->offLenArray = {{100, 4}, {500, 8}};
    tiles->createQueryPara();
    // For tiles, vd comes before vs, and the off/len pairs follow in offLenArray's order.
    EXPECT_EQ("at=td&v=1&rid=2&vd=1.2.5.3.4&vs=5.52.20141211I&off=100&len=4&off=500&len=8",
              tiles->requestParameter);
}

TEST_F(MapDataRequestsTest, MetaFileResumesFromItsSizeAndVersion) {
    std::filesystem::create_directories(mapData());
    // 15 bytes cannot hold the version: emptied, asked from the start.
    testing_support::writeFileBytes(metaPath(), std::vector<uint8_t>(15, 9));
    auto meta = metaRequest();
    ASSERT_TRUE(meta->initMetaFile(kRegion));
    EXPECT_EQ(0u, meta->off);
    EXPECT_EQ("", meta->vd);
    meta->cancelRequest();
    EXPECT_FALSE(std::filesystem::exists(metaPath())) << "an emptied file resumes nothing and goes";

    std::vector<uint8_t> partial(20000, 0);
    const uint8_t version[] = {1, 2, 0, 5, 3, 4};
    // The bytes {1, 2, 0, 5, 3, 4} placed at offset 10 are expected to read as "1.2.5.3.4", and
    // the file's full size, 20000, becomes the resume offset.
    std::copy(version, version + 6, partial.begin() + 10);
    testing_support::writeFileBytes(metaPath(), partial);
    ASSERT_TRUE(meta->initMetaFile(kRegion));
    EXPECT_EQ(20000u, meta->off);
    EXPECT_EQ("1.2.5.3.4", meta->vd);

    // One writer per meta file: a second request for the same region is refused meanwhile.
    auto other = metaRequest();
    // A second initMetaFile for the same region fails until the first request cancels.
    EXPECT_FALSE(other->initMetaFile(kRegion));
    meta->cancelRequest();
    EXPECT_TRUE(other->initMetaFile(kRegion));
    other->cancelRequest();

    // A folder where the meta file should be is left alone.
    std::filesystem::create_directories(metaPath(1));
    // When a folder sits at the meta path, initMetaFile returns false and the folder stays.
    EXPECT_FALSE(meta->initMetaFile(1));
    EXPECT_TRUE(std::filesystem::is_directory(metaPath(1)));
}

TEST_F(MapDataRequestsTest, VersionComparison) {
    struct Case {
        std::optional<std::string> local, server;
        int expected;
    };
    const Case cases[] = {
        {std::nullopt, "1.0.3.0.2", 0}, {"1.0.3.0.2", std::nullopt, 1},
        {"5", "5", -1},                 {"1.0.4.0.0", "1.0.3.9.9", 1},
        {"1.0.3", "1.0.3.0.2", 0},      {"1.0.3.0.2", "1.0.3.0.10", -1},
        {"1.2.5.3.4", "1.2.5.3.4", 0},  {"1.2.300.3.4&1024", "1.2.300.3.4&2048", 0},
    };
    for (const Case& c : cases) {
        // Fields compare as numbers rather than text: "1.0.3.0.2" against "1.0.3.0.10" gives -1.
        // The part after '&' does not change the result, as the last case shows.
        EXPECT_EQ(c.expected, MapRegionVdRequest::compareLocalVersion(c.local, c.server))
            << c.local.value_or("nil") << " vs " << c.server.value_or("nil");
    }
}

TEST_F(MapDataRequestsTest, RangesContinueAcrossChunks) {
    auto region = testing_support::buildRegion(testing_support::simpleRegionSpec({200, 10}));
    const int32_t base = int32_t(region.tilesStart);  // the engine writes only into the tile area
    // Makes sure the second range, which ends at base + 508, lies inside the file.
    ASSERT_GT(region.dataFile.size(), size_t(base) + 520);
    testing_support::writeRegionFiles(dataPath(), region, {});
    const std::vector<uint8_t> before = stored();
    auto tiles = tileRequest();
    tiles->rid = kRegion;
    tiles->offLenArray = {{base + 100, 4}, {base + 500, 8}};
    std::vector<uint8_t> chunk(13);
    for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = uint8_t(0xA0 + i);
    // 3 bytes of head, then 10 stream bytes: 4 go to 100, 6 to 500.
    tiles->writeDataToFile(chunk, 3);
    ASSERT_EQ(1u, tiles->offLenArray.size());
    // This offset comes straight from the trace above: base + 500 + 6 = base + 506.
    EXPECT_EQ(qxOffsetLength(base + 506, 2), tiles->offLenArray.front());
    const std::vector<uint8_t> next = {0xE0, 0xE1, 0xE2};
    tiles->writeDataToFile(next, 0);  // 2 bytes to 506, the third is beyond every range
    EXPECT_TRUE(tiles->offLenArray.empty());

    std::vector<uint8_t> expected = before;
    std::copy(chunk.begin() + 3, chunk.begin() + 7, expected.begin() + base + 100);
    std::copy(chunk.begin() + 7, chunk.end(), expected.begin() + base + 500);
    std::copy(next.begin(), next.begin() + 2, expected.begin() + base + 506);
    EXPECT_EQ(expected, stored());
}

TEST_F(MapDataRequestsTest, MetaAnswerWithHeadSplitAcrossChunksBuildsTheRegion) {
    auto region = testing_support::buildRegion(testing_support::simpleRegionSpec({40, 10}));
    const std::vector<uint8_t> meta = region.metaFile();
    const std::vector<uint8_t> answer = CakeWriter().response(200).byteStream(meta).bytes();
    // Pieces ending inside the item count, inside the response item and inside the stream's head.
    for (std::vector<size_t> sizes : {std::vector<size_t>{1, 5, 9, 3, 2}, {13}, {answer.size()}}) {
        // Each round starts with no region data, so stored() reflects only this round's feed.
        engine->removeRegionDataWithRid(kRegion);
        auto request = metaRequest();
        // initMetaFile must come before feed, because it opens the meta file the answer is
        // appended to.
        ASSERT_TRUE(request->initMetaFile(kRegion));
        feed(*request, answer, sizes);
        EXPECT_EQ(200, request->responseCode);
        EXPECT_FALSE(exists(metaPath())) << "deleted once the region is built";
        std::set<int> all;
        for (int i = 0; i < int(region.tiles.size()); ++i) all.insert(i);
        EXPECT_EQ(region.dataFileWithMissing(all), stored());
    }
}

TEST_F(MapDataRequestsTest, MetaAnswerWithFailureCodes) {
    auto region = testing_support::buildRegion(testing_support::simpleRegionSpec({40, 10}));
    const std::vector<uint8_t> meta = region.metaFile();
    std::filesystem::create_directories(mapData());
    const std::vector<uint8_t> partial(meta.begin(), meta.begin() + 30);

    // 404 in the first chunk: the meta file goes at once and later chunks are not stored.
    testing_support::writeFileBytes(metaPath(), partial);
    auto request = metaRequest();
    ASSERT_TRUE(request->initMetaFile(kRegion));
    const auto gone = CakeWriter().response(404).byteStream({meta.begin() + 30, meta.end()}).bytes();
    // The 12-byte first piece carries the 404, so the removal happens before the remaining bytes
    // arrive.
    feed(*request, gone, {12, 20});
    EXPECT_FALSE(exists(metaPath()));
    EXPECT_FALSE(exists(dataPath()));
    // After the 404, a new initMetaFile resumes from nothing, with off back at 0.
    ASSERT_TRUE(request->initMetaFile(kRegion));
    EXPECT_EQ(0u, request->off);
    request->cancelRequest();

    // 500 inside the answer: nothing is appended and the partial file stays for a resume.
    testing_support::writeFileBytes(metaPath(), partial);
    ASSERT_TRUE(request->initMetaFile(kRegion));
    // With sizes {} the whole answer goes in as one piece, and the 500 is reported as the response
    // code, the first element of the pair.
    feed(*request, CakeWriter().response(500).byteStream({meta.begin() + 30, meta.end()}).bytes(), {});
    EXPECT_EQ(partial, testing_support::readFileBytes(metaPath()));
    EXPECT_FALSE(exists(dataPath()));
    EXPECT_EQ(500, ends.back().first);
}

TEST_F(MapDataRequestsTest, TileAnswerOfAFailedServerWritesNothing) {
    auto region = testing_support::buildRegion(testing_support::simpleRegionSpec({40, 10}));
    testing_support::writeRegionFiles(dataPath(), region, {3});
    const std::vector<uint8_t> before = stored();
    const auto& tile = region.tiles[3];
    const std::vector<uint8_t> junk(tile.length, 0x55);
    // Asks for tile 3's bytes, which writeRegionFiles left missing, and answers with the given
    // code and junk bytes. Either way the request is expected to clear offLenArray.
    auto send = [&](uint16_t code) {
        auto tiles = tileRequest();
        tiles->rid = kRegion;
        tiles->offLenArray = {{int32_t(tile.offset), int32_t(tile.length)}};
        feed(*tiles, CakeWriter().response(code).byteStream(junk).bytes(), {});
        EXPECT_EQ(code, ends.back().first);
        EXPECT_TRUE(tiles->offLenArray.empty());
    };
    send(500);
    // A 500 leaves the data file byte for byte as before, so the junk is never written.
    EXPECT_EQ(before, stored());
    send(404);  // the region's data are gone, to be fetched anew
    EXPECT_FALSE(exists(dataPath()));
    // A 404 removes the data file together with its ".chk" companion.
    EXPECT_FALSE(exists(dataPath() + ".chk"));
}

}  // namespace
