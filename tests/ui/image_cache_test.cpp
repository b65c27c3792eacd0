// The image cache and image downloads: the start-up clean-up, cache names, pictures read back,
// and downloads from the loopback server.
#include "protocol/images/img_cache.h"

#include <gtest/gtest.h>

#include "kit/gfx/image.h"
#include "kit/net/http_client.h"
#include "kit/runloop/run_loop.h"
#include "context/server_url_list.h"
#include "protocol/xobject.h"
#include "tests/support/loopback_server.h"
#include "tests/support/protocol_server.h"
#include "tests/ui/component_fixture.h"
#include "protocol/images/find_image_request.h"
#include "protocol/images/picture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ComponentTest;
using testing_support::LoopbackServer;
using testing_support::ProtocolServer;

constexpr double kWait = 10;  // real seconds; only reached when something is broken

std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The second constructor passes settings through to the fixture, so a subclass can point hosts
// elsewhere.
class ImageCacheTest : public ComponentTest {
protected:
    ImageCacheTest() = default;
    explicit ImageCacheTest(std::map<std::string, std::string> settings) : ComponentTest({}, std::move(settings)) {}
    ImgCache& cache() { return *context->imgCache(); }
    fs::path cacheDir() { return temporary / ImgCache::kFolderName; }
};

// Constructing an ImgCache empties the cache folder under the temporary folder and removes the old
// folder under documents. Links are removed without their targets being touched, whether the link
// is an entry in the folder or the folder itself.
TEST_F(ImageCacheTest, StartUpEmptiesTheFoldersWithoutFollowingLinks) {
    testing_support::TempDir outside;
    kit::writeFileAtomically(outside / "keep.jpg", bytes("keep"));
    kit::writeFileAtomically(cacheDir() / "old.jpg", bytes("old"));
    fs::create_symlink(outside.path(), cacheDir() / "linked");
    kit::writeFileAtomically(docs / ImgCache::kOldFolderName / "x.jpg", bytes("x"));
    ImgCache fresh;
    EXPECT_TRUE(fs::is_directory(cacheDir()));
    EXPECT_TRUE(fs::is_empty(cacheDir()));
    EXPECT_FALSE(fs::exists(docs / ImgCache::kOldFolderName));
    EXPECT_TRUE(fs::exists(outside / "keep.jpg"));

    // The cache folder itself a link: the link goes, what it pointed at stays.
    fs::remove_all(cacheDir());
    fs::create_directory_symlink(outside.path(), cacheDir());
    ImgCache again;
    EXPECT_FALSE(fs::is_symlink(cacheDir()));
    EXPECT_TRUE(fs::is_directory(cacheDir()));
    EXPECT_TRUE(fs::exists(outside / "keep.jpg"));
}

// Only the last path component is kept, with any query, and a trailing slash is dropped. An empty
// name, "/", "." or ".." gives no file, and so does a name one byte over kMaxNameBytes; exactly
// kMaxNameBytes is accepted. A rejected name stores nothing.
TEST_F(ImageCacheTest, FilesAreNamedByTheLastPathComponentOfSafeNames) {
    struct Case {
        std::string name;
        std::optional<std::string> file;
    };
    for (const Case& c : {Case{"http://h/a/b/c.jpg", "c.jpg"}, Case{"http://h/a/d.png?w=2", "d.png?w=2"},
                          Case{"http://h/a/e/", "e"}, Case{"plain", "plain"}, Case{"", std::nullopt},
                          Case{"/", std::nullopt}, Case{"http://h/a/.", std::nullopt},
                          Case{"http://h/a/..", std::nullopt}, Case{"http://h/" + std::string(ImgCache::kMaxNameBytes + 1, 'x'), std::nullopt},
                          Case{"http://h/" + std::string(ImgCache::kMaxNameBytes, 'y'),
                               std::string(ImgCache::kMaxNameBytes, 'y')}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImgCache::cacheFileName(c.name), c.file);
        cache().writeToFileWithName(c.name, bytes("data"));
        EXPECT_EQ(cache().imageIsExist(c.name), c.file.has_value());
        if (c.file) {
            EXPECT_TRUE(fs::is_regular_file(cacheDir() / *c.file));
        }
    }
    // The temporary folder must hold exactly one entry, the cache folder, so no write landed
    // beside it.
    EXPECT_TRUE(fs::exists(temporary.path())) << "nothing escaped the cache folder";
    EXPECT_EQ(std::distance(fs::directory_iterator(temporary.path()), fs::directory_iterator()), 1);
    // A missing name or missing data writes nothing.
    cache().writeToFileWithName(std::nullopt, bytes("data"));
    cache().writeToFileWithName("http://h/n.jpg", std::nullopt);
    EXPECT_FALSE(cache().imageIsExist("http://h/n.jpg"));
    EXPECT_FALSE(cache().imageIsExist(std::nullopt));
}

// Lookup goes by file name only, so a picture written under one host is read back under another. A
// 100x100 PNG is read at scale 2 as 50x50. A later write under the same file name replaces the
// file: it still exists, but it no longer decodes.
TEST_F(ImageCacheTest, PicturesComeBackAtScaleTwoAndLastWriteWins) {
    auto png = kit::Image::blank({100, 100})->pngData();
    cache().writeToFileWithName("http://one/p/pic.png", png);
    auto image = cache().getImageWithName("http://two/q/pic.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (kit::Size{50, 50}));
    cache().writeToFileWithName("http://two/q/pic.png", bytes("not a picture"));
    EXPECT_TRUE(cache().imageIsExist("http://one/p/pic.png"));
    EXPECT_EQ(cache().getImageWithName("http://one/p/pic.png"), nullptr);
    EXPECT_EQ(cache().getImageWithName("http://one/p/none.png"), nullptr);
}

// Key 1 carries the URL and key 2 the inline bytes. Bytes with a URL are written under the URL's
// last component and marked Cached. A URL alone, or a null map, stays NotRequested.
TEST_F(ImageCacheTest, PictureRecordCachesInlineBytesOnlyWithAUrl) {
    auto map = std::make_shared<Xmap>();
    auto url = std::make_shared<Xstring>();
    url->string = "http://h/i/inline.jpg";
    auto data = std::make_shared<XbinaryData>();
    data->binaryData = bytes("jpeg");
    map->xkeyValuePairArray = std::vector<XkeyValuePair>{{1, url}, {9, url}, {2, data}};
    Picture picture;
    picture.parsePictureWithXmap(map);
    EXPECT_EQ(picture.dataStatus(), Picture::Cached);
    EXPECT_TRUE(cache().imageIsExist("inline.jpg"));

    map->xkeyValuePairArray = std::vector<XkeyValuePair>{{1, url}};
    Picture urlOnly;
    urlOnly.parsePictureWithXmap(map);
    EXPECT_EQ(urlOnly.dataStatus(), Picture::NotRequested);
    EXPECT_EQ(urlOnly.url(), "http://h/i/inline.jpg");
    Picture none;
    none.parsePictureWithXmap(nullptr);
    EXPECT_EQ(none.dataStatus(), Picture::NotRequested);
}

// Downloads.

struct Screen {
    std::vector<std::optional<std::string>> outcomes;
    void finished(FindImageRequest&, const std::optional<std::vector<uint8_t>>& b) {
        outcomes.push_back(b ? std::optional<std::string>(std::string(b->begin(), b->end())) : std::nullopt);
    }
};

class ImageRequestTest : public ImageCacheTest {
protected:
    // The lists the context asks for as it starts go to a loopback port that refuses at once:
    // drain() waits for every open transfer, and a lookup of the outside host can take seconds.
    ImageRequestTest() : ImageCacheTest({{ServerUrlList::kSearchHost.key, ProtocolServer::refusedHost()}}) {}
    // The callback holds the screen only weakly, so once the screen is dropped no outcome is
    // delivered to it.
    std::shared_ptr<FindImageRequest> makeRequest() {
        std::weak_ptr<Screen> weak = screen;
        return FindImageRequest::initWithDelegate(
            screen, [weak](FindImageRequest& r, const std::optional<std::vector<uint8_t>>& b) {
                if (auto s = weak.lock()) s->finished(r, b);
            });
    }
    void waitForOutcomes(size_t n) {
        ASSERT_TRUE(loop.runUntil([&] { return screen->outcomes.size() >= n; }, kWait));
    }
    // Lets every transfer end and runs what it queued.
    void drain() {
        server.releaseHeld();
        ASSERT_TRUE(loop.runUntil([] { return kit::HttpClient::shared().openTransfers() == 0; }, kWait));
        loop.runUntil([] { return false; }, 0);
    }
    kit::RunLoop& loop = kit::RunLoop::main();
    LoopbackServer server;
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
};

// A 200 answer is delivered and cached, an empty body as an empty file. A 404 or a body cut short
// after 2 of 100 declared bytes delivers nothing and caches nothing. Chunks arrive joined as
// "pictures". The over-long name is delivered but not cached, because no file name can be derived
// from it.
TEST_F(ImageRequestTest, OutcomesByAnswer) {
    server.answer("/img/ok.jpg", 200, "picture");
    server.answer("/img/empty.jpg", 200, "");
    server.answer("/img/gone.jpg", 404, "error page");
    server.answerChunked("/img/chunks.jpg", {"pic", "ture", "s"});
    server.answerCutShort("/img/cut.jpg", "pi", 100);
    const std::string tooLong = "/img/" + std::string(ImgCache::kMaxNameBytes + 1, 'z');
    server.answer(tooLong, 200, "unsafe name");
    struct Case {
        std::string path;
        std::optional<std::string> outcome;
        std::optional<std::string> cached;  // the file's content
    };
    for (const Case& c : {Case{"/img/ok.jpg", "picture", "picture"}, Case{"/img/empty.jpg", "", ""},
                          Case{"/img/gone.jpg", std::nullopt, std::nullopt},
                          Case{"/img/chunks.jpg", "pictures", "pictures"},
                          Case{"/img/cut.jpg", std::nullopt, std::nullopt},
                          Case{tooLong, "unsafe name", std::nullopt}}) {
        SCOPED_TRACE(c.path);
        screen->outcomes.clear();
        auto request = makeRequest();
        request->setRequestUrl(server.url(c.path));
        request->sendRequest();
        EXPECT_TRUE(request->isLoading());
        waitForOutcomes(1);
        EXPECT_FALSE(request->isLoading());
        EXPECT_EQ(screen->outcomes, std::vector<std::optional<std::string>>{c.outcome});
        auto file = ImgCache::cacheFileName(request->requestUrl());
        auto stored = file ? kit::readFile(cacheDir() / *file) : std::nullopt;
        EXPECT_EQ(stored.has_value(), c.cached.has_value());
        if (stored && c.cached) {
            EXPECT_EQ(std::string(stored->begin(), stored->end()), *c.cached);
        }
    }
}

// The server must hold both requests before anything is cancelled, so both are in flight. After
// drain releases them, neither the cancelled request nor the one whose last reference was dropped
// calls back or writes a file.
TEST_F(ImageRequestTest, CancelledOrReleasedInFlightNeverCallsBack) {
    server.hold("/img/cancelled.jpg");
    server.hold("/img/released.jpg");
    auto cancelled = makeRequest();
    cancelled->setRequestUrl(server.url("/img/cancelled.jpg"));
    cancelled->sendRequest();
    auto released = makeRequest();
    released->setRequestUrl(server.url("/img/released.jpg"));
    released->sendRequest();
    ASSERT_TRUE(loop.runUntil([&] { return server.heldCount() == 2; }, kWait));
    cancelled->cancelRequest();
    EXPECT_FALSE(cancelled->isLoading());
    released.reset();
    drain();
    EXPECT_TRUE(screen->outcomes.empty());
    EXPECT_FALSE(cache().imageIsExist("cancelled.jpg"));
    EXPECT_FALSE(cache().imageIsExist("released.jpg"));
}

// A second send while the first answer is held replaces it. Even after drain releases the first
// answer, only "second" is delivered and the first is not cached.
TEST_F(ImageRequestTest, SecondSendReplacesTheFirst) {
    server.hold("/img/first.jpg");
    server.answer("/img/second.jpg", 200, "second");
    auto request = makeRequest();
    request->setRequestUrl(server.url("/img/first.jpg"));
    request->sendRequest();
    ASSERT_TRUE(loop.runUntil([&] { return server.heldCount() == 1; }, kWait));
    request->setRequestUrl(server.url("/img/second.jpg"));
    request->sendRequest();
    waitForOutcomes(1);
    drain();
    EXPECT_EQ(screen->outcomes, std::vector<std::optional<std::string>>{"second"});
    EXPECT_FALSE(cache().imageIsExist("first.jpg"));
}

// The screen is dropped before the loop runs, so the finished download is neither delivered nor
// cached, and the request still stops loading.
TEST_F(ImageRequestTest, DownloadForAGoneScreenIsNotCached) {
    server.answer("/img/late.jpg", 200, "late");
    auto request = makeRequest();
    request->setRequestUrl(server.url("/img/late.jpg"));
    request->sendRequest();
    screen.reset();
    drain();
    EXPECT_FALSE(request->isLoading());
    EXPECT_FALSE(cache().imageIsExist("late.jpg"));
}

}  // namespace
