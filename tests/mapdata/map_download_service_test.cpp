// The on-demand downloader: lost-data records to tasks, the one task slot, outcomes reported
// to the task's delegate, failures that leave the thread running.
#include <gtest/gtest.h>

#include <atomic>

#include "mapdata/downloads/qx_map_download_service.h"
#include "tests/mapdata/map_data_fixture.h"
#include "tests/support/cake_writer.h"
#include "tests/support/process_threads.h"

namespace {

using testing_support::MapDataServer;

struct RecordingDelegate : MapDownloadTaskDelegate {
    std::atomic<int> successes{0}, failures{0};
    void doDownloadSuccess() override { ++successes; }
    void doDownloadFailed() override { ++failures; }
};

class MapDownloadServiceTest : public MapDataFixture {
protected:
    void SetUp() override {
        MapDataFixture::SetUp();
        region = testing_support::buildRegion(testing_support::simpleRegionSpec({30, 10}));
        server.setRegion(kRegion, region);
        service = std::make_unique<qxMapDownloadService>(context);
        service->onDownloadDone = [] { kit::RunLoop::main().post([] {}); };  // wakes the waiting test
        service->log = [this](const std::string& text) {
            std::lock_guard<std::mutex> lock(logMutex);
            logged.push_back(text);
        };
    }
    void TearDown() override {
        service.reset();
        MapDataFixture::TearDown();
    }
    std::shared_ptr<qxMapDownloadTask> task(std::vector<_qx_lostdata> records) {
        return std::make_shared<qxMapDownloadTask>(
            qxLostData::createQXLostDataWith(records.data(), int(records.size())), delegate);
    }
    bool waitForDownloads(unsigned long n) {
        return waitFor([&] { return service->downloadsDone() >= n; });
    }

    testing_support::BuiltRegion region;
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::unique_ptr<qxMapDownloadService> service;
    std::mutex logMutex;
    std::vector<std::string> logged;
};

TEST(LostDataTest, RecordsOfTheFirstRegionBecomeOneTask) {
    struct Case {
        std::vector<_qx_lostdata> records;
        int32_t type, rid;
        std::vector<qxOffsetLength> ranges;
    };
    const Case cases[] = {
        {{{7, 0, 0, 0}, {7, 100, 50, 0}}, qxLostData::kTypeMeta, 7, {{0, 0}}},
        {{{7, 100, 50, 0}, {7, 300, 20, 1}, {9, 0, 0, 0}}, qxLostData::kTypeRanges, 7, {{100, 50}, {300, 20}}},
        {{{-3, 40, 8, 0}, {2, 60, 8, 0}, {-3, 90, 8, 0}}, qxLostData::kTypeRanges, -3, {{40, 8}}},
    };
    for (const Case& c : cases) {
        qxLostData lost(c.records.data(), int(c.records.size()));
        EXPECT_EQ(c.type, lost.type);
        EXPECT_EQ(c.rid, lost.rid);
        EXPECT_EQ(c.ranges, lost.offLengthArray);
    }
}

TEST_F(MapDownloadServiceTest, WaitingTaskIsReplacedAndFetchedInTwoSteps) {
    auto first = task({{1, 0, 0, 0}});
    std::weak_ptr<qxMapDownloadTask> firstGone = first;
    EXPECT_TRUE(service->tryDownloadTask(std::move(first)));
    EXPECT_TRUE(service->tryDownloadTask(task({{kRegion, 0, 0, 0}})));
    EXPECT_TRUE(firstGone.expired()) << "the replaced task is released, never fetched";
    service->startThread();
    ASSERT_TRUE(waitForDownloads(1));
    EXPECT_EQ(1, delegate->successes);
    EXPECT_FALSE(service->hasWaitingTask());
    ASSERT_EQ(1u, server.mapRequests().size());
    EXPECT_EQ(kRegion, server.mapRequests()[0].rid);

    // The built region now reports its missing ranges, which the next task fetches.
    const std::vector<_qx_lostdata> missing = missingRanges();
    ASSERT_FALSE(missing.empty());
    EXPECT_TRUE(service->tryDownloadTask(task(missing)));
    ASSERT_TRUE(waitForDownloads(2));
    EXPECT_EQ(2, delegate->successes);
    EXPECT_EQ(region.dataFile, stored());
}

TEST_F(MapDownloadServiceTest, OfferDuringADownloadIsDropped) {
    testing_support::LoopbackServer slow;
    slow.hold(MapDataServer::kPath);
    urls->urlDownLoadMap = slow.url(MapDataServer::kPath);
    service->startThread();
    ASSERT_TRUE(service->tryDownloadTask(task({{kRegion, 0, 0, 0}})));
    ASSERT_TRUE(waitFor([&] { return slow.heldCount() == 1; }));
    EXPECT_FALSE(service->tryDownloadTask(task({{1, 0, 0, 0}})));
    slow.releaseHeld();  // answers 503
    ASSERT_TRUE(waitForDownloads(1));
    EXPECT_FALSE(service->hasWaitingTask()) << "the dropped offer left nothing behind";
    EXPECT_EQ(1, delegate->failures);
    EXPECT_EQ(server.downloadMapUrl(), urls->urlDownLoadMap) << "the default URL is back";
}

TEST_F(MapDownloadServiceTest, OutcomesFollowTheHttpStatus) {
    service->startThread();
    // 404 inside a 200 is an answer about the data: success (the region is asked for afresh).
    server.pushFault(MapDataServer::Fault::code("md", 404));
    ASSERT_TRUE(service->tryDownloadTask(task({{kRegion, 0, 0, 0}})));
    ASSERT_TRUE(waitForDownloads(1));
    EXPECT_EQ(1, delegate->successes);
    // A server failing inside a 200 waits for the retry like an HTTP error.
    clock.advance(RecentMapDataAsks::kRetrySeconds);  // the same piece again, after the retry time
    server.pushFault(MapDataServer::Fault::code("md", 500));
    ASSERT_TRUE(service->tryDownloadTask(task({{kRegion, 0, 0, 0}})));
    ASSERT_TRUE(waitForDownloads(2));
    EXPECT_EQ(1, delegate->failures);

    // No network: failure, the reason logged, the slot empty and the next offer taken.
    clock.advance(RecentMapDataAsks::kRetrySeconds);
    urls->urlDownLoadMap = "http://127.0.0.1:1/quantum3D/string";
    ASSERT_TRUE(service->tryDownloadTask(task({{kRegion, 0, 0, 0}})));
    ASSERT_TRUE(waitForDownloads(3));
    EXPECT_EQ(2, delegate->failures);
    {
        std::lock_guard<std::mutex> lock(logMutex);
        ASSERT_EQ(1u, logged.size());
        EXPECT_EQ("response is not kind of NSHTTPURLResponse", logged[0]);
    }
    EXPECT_FALSE(service->hasWaitingTask());
    clock.advance(RecentMapDataAsks::kRetrySeconds);
    ASSERT_TRUE(service->tryDownloadTask(task({{kRegion, 0, 0, 0}})));  // the URL is the default again
    ASSERT_TRUE(waitForDownloads(4));
    EXPECT_EQ(2, delegate->successes);
    EXPECT_TRUE(exists(dataPath()));
}

// Answers that leave the asked pieces missing: the same pieces are not asked for again before
// 15 s have passed, and once after; every offer in between is answered as failed.
TEST_F(MapDownloadServiceTest, PiecesAnAnswerLeftMissingWaitFifteenSeconds) {
    using testing_support::CakeWriter;
    std::set<int> allTiles;
    for (int i = 0; i < int(region.tiles.size()); ++i) allTiles.insert(i);
    testing_support::BuiltRegion blank = region;  // tiles that still read as missing once written
    blank.dataFile = region.dataFileWithMissing(allTiles);
    const std::vector<uint8_t> shortAnswer = CakeWriter().response(200).byteStream(region.dataFile).bytes(1);
    struct Case {
        const char* what;
        bool meta;                   // the meta block is asked for, else the data ranges
        std::function<void()> arrange;
        bool firstSucceeds;          // the answer itself said nothing was wrong
    };
    const Case cases[] = {
        {"meta answer whose item count is short", true,
         [&] { server.pushFault(MapDataServer::Fault::bytes("md", shortAnswer)); }, true},
        {"range answer whose item count is short", false,
         [&] { server.pushFault(MapDataServer::Fault::bytes("td", shortAnswer)); }, false},
        {"range answer whose stream overruns the body", false,
         [&] {
             std::vector<uint8_t> overrun = CakeWriter().response(200).item(7, std::vector<uint8_t>(4)).bytes();
             overrun[overrun.size() - 5] = 0xFF;  // the last item's length reaches past the end
             server.pushFault(MapDataServer::Fault::bytes("td", overrun));
         }, false},
        {"ranges written but still damaged", false, [&] { server.setRegion(kRegion, blank); }, true},
        {"server failing inside a 200", false,
         [&] { server.pushFault(MapDataServer::Fault::code("td", 503)); }, false},
    };
    service->startThread();
    unsigned long passes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clock.advance(RecentMapDataAsks::kRetrySeconds);  // nothing of the last case is recent
        engine->removeRegionDataWithRid(kRegion);
        qx_clear_caches();
        server.setRegion(kRegion, region);
        if (!c.meta) {
            ASSERT_TRUE(service->tryDownloadTask(task({{kRegion, 0, 0, 0}})));
            ASSERT_TRUE(waitForDownloads(++passes));
        }
        const std::vector<_qx_lostdata> pieces =
            c.meta ? std::vector<_qx_lostdata>{{kRegion, 0, 0, 0}} : missingRanges();
        ASSERT_FALSE(pieces.empty());
        c.arrange();
        const char* at = c.meta ? "md" : "td";
        auto asks = [&] {
            size_t n = 0;
            for (const auto& r : server.mapRequests()) n += r.at == at;
            return n;
        };
        const int successes = delegate->successes, failures = delegate->failures;
        const size_t asked = asks();
        ASSERT_TRUE(service->tryDownloadTask(task(pieces)));
        ASSERT_TRUE(waitForDownloads(++passes));
        ASSERT_EQ(asked + 1, asks());
        EXPECT_EQ(c.firstSucceeds ? successes + 1 : successes, delegate->successes);
        EXPECT_EQ(c.firstSucceeds ? failures : failures + 1, delegate->failures);

        // The redraw offers the same pieces again: turned away as failed, nothing is asked.
        server.setRegion(kRegion, region);
        for (double step : {0.0, 5.0, 9.5}) {
            clock.advance(step);
            EXPECT_FALSE(service->tryDownloadTask(task(pieces)));
        }
        EXPECT_EQ(asked + 1, asks());
        EXPECT_EQ(c.firstSucceeds ? failures + 3 : failures + 4, delegate->failures);
        EXPECT_FALSE(service->hasWaitingTask());

        clock.advance(0.5);  // 15 s after the ask
        ASSERT_TRUE(service->tryDownloadTask(task(pieces)));
        ASSERT_TRUE(waitForDownloads(++passes));
        ASSERT_EQ(asked + 2, asks());
        EXPECT_EQ(at, server.mapRequests().back().at);
        EXPECT_TRUE(c.meta ? exists(dataPath()) : missingRanges().empty());
    }
}

TEST_F(MapDownloadServiceTest, StopCancelsABlockingRequestInFlight) {
    testing_support::LoopbackServer slow;
    slow.hold(MapDataServer::kPath);
    urls->urlDownLoadMap = slow.url(MapDataServer::kPath);
    service->startThread();
    ASSERT_TRUE(service->tryDownloadTask(task({{kRegion, 0, 0, 0}})));
    ASSERT_TRUE(waitFor([&] { return slow.heldCount() == 1; }));
    service->stopThread();
    service.reset();  // joins at once: the held request is cancelled, not waited out
    EXPECT_EQ(1, delegate->failures);
    std::lock_guard<std::mutex> lock(logMutex);
    EXPECT_TRUE(logged.empty()) << "a cancel at shutdown is not logged as a fault";
    slow.releaseHeld();
}

TEST_F(MapDownloadServiceTest, StopWakesAWaitingThread) {
    using testing_support::threadsNamed;
    ASSERT_EQ(threadsNamed("map download"), 0u);
    service->startThread();
    ASSERT_TRUE(waitFor([] { return threadsNamed("map download") == 1; }));
    service->stopThread();
    // The thread ends by itself, before anyone joins it.
    const bool ended = waitFor([] { return threadsNamed("map download") == 0; });
    EXPECT_TRUE(ended) << "the waiting thread did not wake on stop";
    if (!ended) service->tryDownloadTask(nullptr);  // wakes it, so the join below returns
    service.reset();
}

}  // namespace
