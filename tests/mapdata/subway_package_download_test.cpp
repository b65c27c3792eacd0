// Subway packages: asked for, fetched, resumed with Range, deciphered, unpacked in place of the
// old one.
#include "mapdata/downloads/subway_map_downloader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "context/auxiliary_func_alerts.h"
#include "context/config_manage.h"
#include "context/kovra_map_init.h"
#include "kit/base/paths.h"
#include "kit/base/plist.h"
#include "kit/runloop/clock.h"
#include "kit/runloop/run_loop.h"
#include "mapdata/requests/file_download_request.h"
#include "mapdata/requests/http_file_downlod_request.h"
#include "context/server_url_list.h"
#include "tests/support/loopback_hosts.h"
#include "tests/support/protocol_server.h"
#include "tests/support/subway_package_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/source_paths.h"

namespace fs = std::filesystem;
using testing_support::SubwayPackageServer;
using testing_support::ZipEntry;

namespace {

constexpr double kWait = 10;  // real seconds; only reached when something is broken
constexpr int kBeijing = 1;   // "beijing" in the sample country's city table

// Keeps every report of the downloader in order, as a success flag with an optional message; tests
// wait for the list to grow and compare the newest entry.
struct Recorder : SubwayMapDownloaderDelegate {
    std::vector<std::pair<bool, std::optional<std::string>>> calls;
    void downloadFinishedWithSuccessFlag(bool success,
                                         const std::optional<std::string>& message) override {
        calls.emplace_back(success, message);
    }
};

// Reads the whole file as bytes; a missing file gives an empty string because the stream fails on
// open.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates or overwrites the file with exactly these bytes; tests use it to plant partial downloads
// left over from an earlier try.
void writeBytes(const fs::path& p, const std::vector<uint8_t>& bytes) {
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
}

// Bytes that do not compress, so the package is larger than a cut or a chunk.
std::string noise(size_t n, unsigned seed) {
    // mt19937 with a fixed seed gives the same bytes for the same n and seed, so tests can rebuild
    // the expected map.bin with noise(n, 7) and compare it with what was unpacked.
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// Each test gets a fresh documents folder, resources from the source tree, a context without
// screens whose hosts point at loopback, and a downloader for city 1 that reports to one Recorder.
// Delayed queries are moved forward by the test through clock.advance, not by waiting in real
// time.
class SubwayPackageDownload : public ::testing::Test {
protected:
    // No screens; withLoopbackHosts rewrites the settings so the hosts point at the local test
    // servers.
    static KovraMapInit::Options withEngine() {
        KovraMapInit::Options o;
        o.withScreens = false;
        o.settings = testing_support::withLoopbackHosts(std::move(o.settings));
        return o;
    }
    // The document and resource paths are set before the context is built, and the downloader is
    // made only once the context exists.
    void SetUp() override {
        kit::Paths::setDocuments(docs.path());
        kit::Paths::setResources(testing_support::sourceResources());
        context = std::make_unique<KovraMapInit>(withEngine());
        downloader = SubwayMapDownloader::init();
        downloader->setCityId(kBeijing);
        downloader->setDelegate(delegate);
    }
    // Tears down in reverse order: the downloader, then the context, then the paths, so the next
    // test starts from the default paths.
    void TearDown() override {
        downloader.reset();
        context.reset();
        kit::Paths::reset();
    }

    // Looks up the language text for a key, giving "?" when it is missing, so tests compare
    // reported messages with the same texts the downloader reads.
    std::string text(const char* key) const {
        return context->languageConfig()->getConfigStringValueFromKey(key).value_or("?");
    }
    // Downloads the URL as the city's package of the version and waits for the report.
    void download(const std::string& url, const std::string& version) {
        const size_t before = delegate->calls.size();
        downloader->downloadNewestMapWithUrl(url, version);
        ASSERT_TRUE(loop.runUntil([&] { return delegate->calls.size() > before; }, kWait));
    }
    // The newest report; tests call it only after download has seen a new one.
    std::pair<bool, std::optional<std::string>> lastCall() const { return delegate->calls.back(); }

    fs::path folder() const { return docs / "subwayMap"; }
    fs::path cityFolder() const { return folder() / "sw_beijing"; }

    // version.txt carries the version the downloader reads back later, and map.bin is `extra`
    // bytes of noise from seed 7, which keep the package from compressing below a cut or a chunk.
    static std::vector<ZipEntry> packageFiles(const std::string& version, size_t extra = 2000) {
        return {{"sw_beijing/version.txt", version},
                {"sw_beijing/lines.xml", "<lines/>"},
                {"sw_beijing/map.bin", noise(extra, 7)}};
    }

    kit::VirtualClock clock;
    kit::RunLoop& loop = kit::RunLoop::main();
    testing_support::TempDir docs;
    std::unique_ptr<KovraMapInit> context;
    SubwayPackageServer server;
    std::shared_ptr<SubwayMapDownloader> downloader;
    // Made once per test and handed to each downloader a test creates again, so reports from every
    // downloader land in the same list.
    std::shared_ptr<Recorder> delegate = std::make_shared<Recorder>();
};

}  // namespace

TEST_F(SubwayPackageDownload, FetchesDeciphersAndUnpacksThePackage) {
    ASSERT_TRUE(fs::is_directory(folder()));
    // The fixture starts with the subway folder present but no package for city 1.
    EXPECT_FALSE(SubwayMapDownloader::subwayMapExistWithCityId(kBeijing));
    server.servePackage("/pkg/sw_beijing.zip", {testing_support::makeSubwayPackage(packageFiles("1.0.2"))});

    download(server.url("/pkg/sw_beijing.zip"), "1.0.2");

    EXPECT_EQ(lastCall(), std::make_pair(true, std::optional<std::string>()));
    EXPECT_EQ(SubwayMapDownloader::getSubwayMapDirPathByCityId(kBeijing), cityFolder().string());
    EXPECT_TRUE(SubwayMapDownloader::subwayMapExistWithCityId(kBeijing));
    EXPECT_EQ(downloader->getCurrentCitySubwayMapVersion(), "1.0.2");
    EXPECT_EQ(readText(cityFolder() / "lines.xml"), "<lines/>");
    // A single request with no Range header, shown as the one empty entry.
    EXPECT_EQ(server.rangesSeen("/pkg/sw_beijing.zip"), std::vector<std::string>{""});
    // Neither the package, its partial file nor the staging folder stays behind.
    EXPECT_FALSE(fs::exists(folder() / "sw_beijing.zip"));
    EXPECT_FALSE(fs::exists(folder() / "sw_beijing.zip.tmp"));
    EXPECT_FALSE(fs::exists(folder() / SubwayMapDownloader::kStagingFolder));
    // The finished city is no longer recorded as downloading; no update was recorded.
    auto downloading = kit::readPropertyList(folder() / "downloadingVersion.txt");
    ASSERT_TRUE(downloading);
    EXPECT_EQ(downloading->find("1"), nullptr);
    EXPECT_FALSE(fs::exists(folder() / "citySubwayMapUpdateState.txt"));
}

TEST_F(SubwayPackageDownload, PartialFileOfTheSameVersionIsResumedBehindItsBytes) {
    const auto package = testing_support::makeSubwayPackage(packageFiles("2.0", 20000));
    // The 1000 planted bytes must be a strict prefix of the package, otherwise nothing would be
    // left to resume.
    ASSERT_GT(package.size(), 1000u);
    // Servers that honour the range and servers that ignore it both give the whole package.
    for (bool rangeSupport : {true, false}) {
        SCOPED_TRACE(rangeSupport);
        // Removes the previous pass's unpacked city so each pass has to unpack again.
        kit::removeRecursively(cityFolder());
        server.servePackage("/pkg/sw_beijing.zip", {package, rangeSupport});
        writeBytes(folder() / "sw_beijing.zip.tmp", {package.begin(), package.begin() + 1000});
        kit::PlistValue versions;
        // The stored downloading version for city 1 equals the version asked for below, which is
        // the condition for resuming the partial file.
        versions.set("1", "2.0");
        ASSERT_TRUE(kit::writePropertyListXml(folder() / "downloadingVersion.txt", versions));
        downloader = SubwayMapDownloader::init();  // reads the stored downloading version
        downloader->setCityId(kBeijing);
        downloader->setDelegate(delegate);

        download(server.url("/pkg/sw_beijing.zip"), "2.0");

        // The resumed request asks for what follows the 1000 bytes already on disk.
        EXPECT_EQ(server.rangesSeen("/pkg/sw_beijing.zip").back(), "bytes=1000-");
        EXPECT_EQ(lastCall().first, true);
        EXPECT_EQ(downloader->getCurrentCitySubwayMapVersion(), "2.0");
        // The whole of map.bin has to match, so the file joined from old and new bytes is right
        // whether or not the server honoured the range.
        EXPECT_TRUE(readText(cityFolder() / "map.bin") == noise(20000, 7));
    }
}

TEST_F(SubwayPackageDownload, PartialFileOfAnotherVersionIsDiscarded) {
    server.servePackage("/pkg/sw_beijing.zip", {testing_support::makeSubwayPackage(packageFiles("3"))});
    // The planted bytes belong to stored version "2" while "3" is asked for, so they are dropped
    // and the package comes whole, with no Range.
    writeBytes(folder() / "sw_beijing.zip.tmp", std::vector<uint8_t>(1000, 0xAB));
    kit::PlistValue versions;
    versions.set("1", "2");
    ASSERT_TRUE(kit::writePropertyListXml(folder() / "downloadingVersion.txt", versions));

    download(server.url("/pkg/sw_beijing.zip"), "3");

    EXPECT_EQ(server.rangesSeen("/pkg/sw_beijing.zip"), std::vector<std::string>{""});
    EXPECT_EQ(lastCall().first, true);
    EXPECT_EQ(downloader->getCurrentCitySubwayMapVersion(), "3");
}

TEST_F(SubwayPackageDownload, CutDownloadKeepsItsBytesAndTheNextOneResumes) {
    const auto package = testing_support::makeSubwayPackage(packageFiles("4", 40000));
    SubwayPackageServer::Package served{package};
    // The server sends 1000-byte chunks and breaks off after 5000 bytes, so the first try fails
    // with exactly 5000 bytes kept in the partial file.
    served.cutAfter = 5000;
    served.chunkSize = 1000;
    server.servePackage("/pkg/sw_beijing.zip", served);

    download(server.url("/pkg/sw_beijing.zip"), "4");
    EXPECT_EQ(lastCall(), std::make_pair(false, std::optional<std::string>(text("netProblemAndRetry"))));
    EXPECT_FALSE(SubwayMapDownloader::subwayMapExistWithCityId(kBeijing));
    EXPECT_EQ(fs::file_size(folder() / "sw_beijing.zip.tmp"), 5000u);
    EXPECT_FALSE(fs::exists(folder() / "sw_beijing.zip"));

    download(server.url("/pkg/sw_beijing.zip"), "4");
    // The second try resumes at the 5000 bytes kept, and the joined file unpacks to the full 40000
    // bytes of noise.
    EXPECT_EQ(server.rangesSeen("/pkg/sw_beijing.zip").back(), "bytes=5000-");
    EXPECT_EQ(lastCall().first, true);
    EXPECT_TRUE(readText(cityFolder() / "map.bin") == noise(40000, 7));
}

// A server that never stops sending: the download fails at the package bound, an error page
// too (it is never written, but still read). A package past the bound is dropped; bytes kept
// from an earlier try stay when only an error page came.
TEST_F(SubwayPackageDownload, AnAnswerThatNeverEndsFailsAtThePackageBound) {
    // Bytes the loopback server may have sent beyond what the client read; the check on the
    // server's count allows this much over the client's bound.
    const size_t kSlack = testing_support::LoopbackServer::bytesInFlightAtMost();
    const fs::path partial = folder() / "endless.zip.tmp";
    for (int status : {500, 200}) {
        SCOPED_TRACE(status);
        // Past the bound, so a client without one of its own sees the server give up instead.
        auto sent = server.answerEndlessly("/pkg/endless.zip", size_t{320} << 20, status);
        writeBytes(partial, std::vector<uint8_t>(1000, 0xAB));

        download(server.url("/pkg/endless.zip"), "5");

        EXPECT_EQ(lastCall(), std::make_pair(false, std::optional<std::string>(text("netProblemAndRetry"))));
        EXPECT_LT(*sent, HttpFileDownlodRequest::kMaxFileBytes + kSlack);
        // No finished package is left either way; only the earlier partial file is treated
        // differently by status.
        EXPECT_FALSE(fs::exists(folder() / "endless.zip"));
        if (status == 200) {
            EXPECT_FALSE(fs::exists(partial));
        } else {
            ASSERT_TRUE(fs::exists(partial));
            EXPECT_EQ(fs::file_size(partial), 1000u);
        }
    }
}

TEST_F(SubwayPackageDownload, BadAnswersAndHostilePackagesLeaveTheOldPackageInPlace) {
    // Version 1 is installed first so every bad case below can be checked against it staying in
    // place.
    server.servePackage("/pkg/sw_beijing.zip", {testing_support::makeSubwayPackage(packageFiles("1"))});
    download(server.url("/pkg/sw_beijing.zip"), "1");
    ASSERT_EQ(downloader->getCurrentCitySubwayMapVersion(), "1");

    const std::string netProblem = text("netProblemAndRetry");
    const std::string dataError = text("dataGetError");
    struct Case {
        const char* what;
        SubwayPackageServer::Package package;
        std::string message;
    };
    // HTTP failures report a network problem; bytes that are not an enciphered package, or whose
    // entries point outside the city folder, report a data error.
    std::vector<Case> cases = {
        {"not found", {testing_support::makeSubwayPackage(packageFiles("2")), true, SIZE_MAX, 1024, 404}, netProblem},
        {"server error", {testing_support::makeSubwayPackage(packageFiles("2")), true, SIZE_MAX, 1024, 500}, netProblem},
        {"no zip", {std::vector<uint8_t>(3000, 0x5A)}, dataError},
        {"plain zip, never enciphered", {testing_support::makeZip(packageFiles("2"))}, dataError},
        {"entry leaving the folder",
         {testing_support::makeSubwayPackage({{"sw_beijing/version.txt", "2"}, {"../escaped.txt", "x"}})},
         dataError},
        {"absolute entry",
         {testing_support::makeSubwayPackage({{"sw_beijing/version.txt", "2"}, {"/tmp/escaped.txt", "x"}})},
         dataError},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.servePackage("/pkg/sw_beijing.zip", c.package);
        download(server.url("/pkg/sw_beijing.zip"), "2");
        EXPECT_EQ(lastCall(), std::make_pair(false, std::optional<std::string>(c.message)));
        EXPECT_EQ(downloader->getCurrentCitySubwayMapVersion(), "1");
        EXPECT_EQ(readText(cityFolder() / "lines.xml"), "<lines/>");
        // An entry with a path that leaves the folder must not have been written next to the
        // subway folder in the documents folder.
        EXPECT_FALSE(fs::exists(docs / "escaped.txt"));
        EXPECT_FALSE(fs::exists(folder() / "sw_beijing.zip"));
        EXPECT_FALSE(fs::exists(folder() / SubwayMapDownloader::kStagingFolder));
        // An error page is never stored as part of the package.
        if (fs::exists(folder() / "sw_beijing.zip.tmp")) {
            EXPECT_EQ(fs::file_size(folder() / "sw_beijing.zip.tmp"), 0u) << "holds an error page";
        }
    }
}

// The query and the fragment are dropped before the last segment is taken, so the "/" inside the
// query does not count; ".." and "" still come through and are then refused by isPlainFileName.
TEST_F(SubwayPackageDownload, FileNameIsThePlainLastSegmentOfTheUrl) {
    struct Case {
        std::string url, name;
    };
    for (const Case& c : std::vector<Case>{{"http://h/pkg/sw_x.zip", "sw_x.zip"},
                                           {"http://h/pkg/sw_x.zip?sig=a/b#frag", "sw_x.zip"},
                                           {"http://h/pkg/..", ".."},
                                           {"http://h/pkg/", ""},
                                           {"sw_y.zip", "sw_y.zip"}})
        EXPECT_EQ(HttpFileDownlodRequest::fileNameFromUrl(c.url), c.name) << c.url;
    for (const char* bad : {"", ".", "..", "a\\b", "a\nb", "a/b"})
        EXPECT_FALSE(HttpFileDownlodRequest::isPlainFileName(bad)) << bad;

    // A URL without a plain name is refused before anything is fetched or written.
    for (const char* path : {"/pkg/..", "/pkg/", "/pkg/%2e%2e/"}) {
        SCOPED_TRACE(path);
        download(server.url(path), "1");
        EXPECT_EQ(lastCall(), std::make_pair(false, std::optional<std::string>(text("netProblemAndRetry"))));
    }
    EXPECT_EQ(server.requestCount(), 0u);
    // The stored downloading versions are the only file allowed in the folder afterwards.
    for (const auto& entry : fs::directory_iterator(folder()))
        EXPECT_EQ(entry.path().filename(), "downloadingVersion.txt");
}

TEST_F(SubwayPackageDownload, UpdateStateIsNotCreatedBeforeAnyUpdate) {
    // Marking an update while no update state has been recorded writes nothing, and the state
    // still reads false.
    EXPECT_FALSE(downloader->getCurrentCityUpdateState());
    downloader->setCurrentCityUpdateState(true);
    EXPECT_FALSE(fs::exists(folder() / "citySubwayMapUpdateState.txt"));
    EXPECT_FALSE(downloader->getCurrentCityUpdateState());
}

TEST_F(SubwayPackageDownload, ChangingTheCityCancelsTheDownloadWithoutReport) {
    // The server holds the request open, so the download is still running when the city changes.
    server.hold("/pkg/sw_beijing.zip");
    downloader->downloadNewestMapWithUrl(server.url("/pkg/sw_beijing.zip"), "1");
    ASSERT_TRUE(downloader->fileDownloadRequest()->isLoading());
    ASSERT_TRUE(loop.runUntil([&] { return server.heldCount() == 1; }, kWait));
    downloader->setCityId(2);
    EXPECT_FALSE(downloader->fileDownloadRequest()->isLoading());
    server.releaseHeld();
    // The next download's report comes after anything the cancelled one could have sent.
    server.servePackage("/pkg/sw_shanghai.zip", {testing_support::makeSubwayPackage({{"sw_shanghai/version.txt", "1"}})});
    download(server.url("/pkg/sw_shanghai.zip"), "1");
    // Exactly one report, the Shanghai download's own: the cancelled Beijing download reported
    // nothing.
    EXPECT_EQ(delegate->calls.size(), 1u);
    EXPECT_TRUE(lastCall().first);
}

TEST_F(SubwayPackageDownload, TheContextMakesOneDownloaderOnFirstUse) {
    auto first = context->subwayMapDownloader();
    ASSERT_TRUE(first);
    // A second call gives the same downloader object.
    EXPECT_EQ(context->subwayMapDownloader(), first);
}

// ---- the file service's answers ----

namespace {

using testing_support::ProtocolServer;
using testing_support::XValue;

// The path on the protocol server that answers the package queries.
constexpr const char* kFilePath = "/download/13";

// An answer map with the code at key 0, a text at key 1, and at key 2 a map holding the version at
// key 1 and the package URL at key 2.
ProtocolServer::Answer packageAnswer(int code, const std::string& version, const std::string& url) {
    return ProtocolServer::Answer::map(XValue::map(
        {{0, XValue::integer(code)},
         {1, XValue::text("ok")},
         {2, XValue::map({{1, XValue::text(version)}, {2, XValue::text(url)}})}}));
}

class SubwayPackageQuery : public SubwayPackageDownload {
protected:
    void SetUp() override {
        SubwayPackageDownload::SetUp();
        // Points the context's file download URL at the protocol server, so the downloader's
        // queries reach the scripted answers.
        context->serverUrlList()->urlFileDownload = files.url(kFilePath);
    }
    // Installs version 1 of the package through a first download.
    void installVersion1() {
        server.servePackage("/pkg/sw_beijing.zip", {testing_support::makeSubwayPackage(packageFiles("1"))});
        download(server.url("/pkg/sw_beijing.zip"), "1");
        ASSERT_EQ(downloader->getCurrentCitySubwayMapVersion(), "1");
        // The install's report is cleared so later checks only see reports from the steps that
        // follow.
        delegate->calls.clear();
    }
    // Waits until the query count is reached and the downloader's request has stopped loading,
    // that is until the answer has been handled.
    void waitForQuery(size_t count) {
        ASSERT_TRUE(loop.runUntil(
            [&] { return files.receivedCount(kFilePath) >= count && !downloader->request()->isLoading(); },
            kWait));
    }
    // Waits for any report, so callers clear the list before the step they want to see.
    bool waitForReport() {
        return loop.runUntil([&] { return !delegate->calls.empty(); }, kWait);
    }
    ProtocolServer files;
};

}  // namespace

TEST_F(SubwayPackageQuery, StartUpQueryDownloadsOnlyAMissingPackage) {
    server.servePackage("/pkg/sw_beijing.zip", {testing_support::makeSubwayPackage(packageFiles("5"))});
    files.script(kFilePath, packageAnswer(200, "5", server.url("/pkg/sw_beijing.zip")));

    downloader->downloadIfCurrentCitySubwayMapNotExistAfterDelay(20.0);
    EXPECT_TRUE(downloader->hasDelayRequest());
    // At 19.9 of the 20 seconds nothing has been asked; another 0.2 passes the delay and the query
    // goes out.
    clock.advance(19.9);
    EXPECT_EQ(files.receivedCount(kFilePath), 0u);
    clock.advance(0.2);
    EXPECT_FALSE(downloader->hasDelayRequest());
    ASSERT_TRUE(waitForReport());
    EXPECT_EQ(lastCall(), std::make_pair(true, std::optional<std::string>()));
    EXPECT_EQ(downloader->getCurrentCitySubwayMapVersion(), "5");
    // The query names the kind and the city, and no action type.
    auto query = files.received(kFilePath).front();
    EXPECT_EQ(query.parameter("type"), "subway");
    EXPECT_EQ(query.parameter("c"), "1");
    // A start-up query sends no "at" parameter at all.
    EXPECT_EQ(query.parameter("at"), std::nullopt);
    EXPECT_FALSE(fs::exists(folder() / "citySubwayMapUpdateState.txt"));

    // With the package present the next start-up query downloads nothing, says nothing.
    delegate->calls.clear();
    files.script(kFilePath, packageAnswer(200, "6", server.url("/pkg/sw_beijing.zip")));
    downloader->downloadIfCurrentCitySubwayMapNotExistAfterDelay(20.0);
    clock.advance(20.0);
    waitForQuery(2);
    loop.runUntilIdle();
    // Still the one fetch from the first run: the newer version 6 is not downloaded because a
    // package already exists.
    EXPECT_EQ(server.rangesSeen("/pkg/sw_beijing.zip").size(), 1u);
    EXPECT_TRUE(delegate->calls.empty());
}

TEST_F(SubwayPackageQuery, FailedStartUpQueriesAreSilent) {
    // A failed status, an error code inside the answer and an unreadable answer all end without a
    // report and without fetching any package.
    for (auto answer : {ProtocolServer::Answer::status(500), packageAnswer(404, "", ""),
                        ProtocolServer::Answer::garbage()}) {
        files.script(kFilePath, answer);
        const size_t before = files.receivedCount(kFilePath);
        downloader->downloadIfCurrentCitySubwayMapNotExist();
        waitForQuery(before + 1);
        loop.runUntilIdle();
    }
    EXPECT_TRUE(delegate->calls.empty());
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(SubwayPackageQuery, CheckUpdateReportsFailuresAndDownloadsOnlyAnotherVersion) {
    installVersion1();

    files.script(kFilePath, ProtocolServer::Answer::status(500));
    downloader->checkUpdate();
    ASSERT_TRUE(waitForReport());
    // Unlike the start-up query, a failed update check is reported, here as a network problem.
    EXPECT_EQ(lastCall(), std::make_pair(false, std::optional<std::string>(text("netProblemAndRetry"))));

    delegate->calls.clear();
    files.script(kFilePath, packageAnswer(953, "", ""));
    downloader->checkUpdate();
    ASSERT_TRUE(waitForReport());
    // A code in the answer is reported with the description AuxiliaryFunc gives for that code.
    EXPECT_EQ(lastCall(), std::make_pair(false, AuxiliaryFunc::getResponseDesWithResponseCode(953)));

    // The same version: nothing fetched, nothing said.
    delegate->calls.clear();
    files.script(kFilePath, packageAnswer(200, "1", server.url("/pkg/sw_beijing.zip")));
    const size_t queries = files.receivedCount(kFilePath);
    downloader->checkUpdate();
    waitForQuery(queries + 1);
    loop.runUntilIdle();
    EXPECT_TRUE(delegate->calls.empty());
    // The one fetch is still the install's, and no update is recorded when the version did not
    // change.
    EXPECT_EQ(server.rangesSeen("/pkg/sw_beijing.zip").size(), 1u);
    EXPECT_FALSE(downloader->getCurrentCityUpdateState());

    // Another version replaces the package and records the update once for the screen.
    server.servePackage("/pkg/sw_beijing_2.zip", {testing_support::makeSubwayPackage(packageFiles("2"))});
    files.script(kFilePath, packageAnswer(200, "2", server.url("/pkg/sw_beijing_2.zip")));
    downloader->checkUpdate();
    ASSERT_TRUE(waitForReport());
    EXPECT_EQ(lastCall(), std::make_pair(true, std::optional<std::string>()));
    EXPECT_EQ(downloader->getCurrentCitySubwayMapVersion(), "2");
    // An update to another version is recorded; clearing the record is kept on disk, as a freshly
    // made downloader reads false.
    EXPECT_TRUE(downloader->getCurrentCityUpdateState());
    downloader->setCurrentCityUpdateState(false);
    EXPECT_FALSE(SubwayMapDownloader::init()->getCurrentCityUpdateState());
}

TEST_F(SubwayPackageQuery, CheckUpdateAndCancelDropThePendingStartUpQuery) {
    files.script(kFilePath, packageAnswer(200, "1", server.url("/pkg/missing.zip")));
    downloader->downloadIfCurrentCitySubwayMapNotExistAfterDelay(20.0);
    // Cancelling drops the delayed query, so even 30 seconds later nothing has been asked.
    downloader->cancelRequest();
    EXPECT_FALSE(downloader->hasDelayRequest());
    clock.advance(30);
    EXPECT_EQ(files.receivedCount(kFilePath), 0u);

    files.script(kFilePath, ProtocolServer::Answer::status(500));
    downloader->downloadIfCurrentCitySubwayMapNotExistAfterDelay(20.0);
    downloader->checkUpdate();
    EXPECT_FALSE(downloader->hasDelayRequest());
    ASSERT_TRUE(waitForReport());
    clock.advance(30);
    loop.runUntilIdle();
    // checkUpdate dropped the delayed query, so its own query is the only one received even after
    // the delay has passed.
    EXPECT_EQ(files.receivedCount(kFilePath), 1u);
}
