#include <gtest/gtest.h>

#include <httplib.h>

#include <condition_variable>
#include <fstream>
#include <mutex>

#include "app/app_delegate.h"
#include "kit/runloop/clock.h"
#include "kit/ui/base/view_renderer.h"
#include "kit/ui/containers/web_view.h"
#include "kit/runloop/run_loop.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_dir.h"

using namespace kit;

namespace {

struct Recorder : WebViewDelegate {
    std::vector<std::string> log;
    std::string refuse;  // addresses starting with this are refused
    bool webViewShouldStartLoad(WebView&, const std::string& url, WebNavigationType type) override {
        log.push_back("should " + url + (type == WebNavigationType::BackForward ? " (history)" : ""));
        return refuse.empty() || url.rfind(refuse, 0) != 0;
    }
    void webViewDidStartLoad(WebView&) override { log.push_back("start"); }
    void webViewDidFinishLoad(WebView& v) override { log.push_back("finish " + v.url()); }
    void webViewDidFailLoad(WebView&, const WebError& e) override { log.push_back("fail " + std::to_string(e.code)); }
};

// Answers fetches when the test says so, as the network would later.
struct HeldFetcher : WebFetcher {
    std::vector<std::pair<std::string, std::function<void(WebFetchResult)>>> calls;
    void fetch(const std::string& url, std::function<void(WebFetchResult)> done) override {
        calls.emplace_back(url, std::move(done));
    }
};

struct WebViewTest : ::testing::Test {
    VirtualClock clock;
    testing_support::TempDir dir;
    std::shared_ptr<WebView> web = std::make_shared<WebView>(Rect(0, 0, 320, 400));
    std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();
    void SetUp() override { web->setDelegate(rec); }
    std::string writePage(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return "file://" + (dir / name).string();
    }
};

TEST_F(WebViewTest, FileLoadRunsTheDelegateFlowOnTheLoop) {
    std::string url = writePage("a.html", "<p>hello</p>");
    web->loadUrl(url);
    EXPECT_TRUE(web->isLoading());
    EXPECT_EQ(rec->log, (std::vector<std::string>{"should " + url}));  // the rest comes later
    clock.runUntilIdle();
    EXPECT_EQ(rec->log, (std::vector<std::string>{"should " + url, "start", "finish " + url}));
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(web->pageText(), "<p>hello</p>");
}

TEST_F(WebViewTest, BackAndForwardWalkTheList) {
    std::string a = writePage("a.html", "A"), b = writePage("b.html", "B"), c = writePage("c.html", "C");
    web->loadUrl(a);
    clock.runUntilIdle();
    web->followLink(b);
    clock.runUntilIdle();
    EXPECT_TRUE(web->canGoBack());
    EXPECT_FALSE(web->canGoForward());
    web->goBack();
    clock.runUntilIdle();
    EXPECT_EQ(web->url(), a);
    EXPECT_EQ(web->pageText(), "A");
    EXPECT_TRUE(web->canGoForward());
    web->goForward();
    clock.runUntilIdle();
    EXPECT_EQ(web->pageText(), "B");
    // A new load after going back drops the forward entries.
    web->goBack();
    clock.runUntilIdle();
    web->loadHtml("<b>C</b>", c);
    clock.runUntilIdle();
    EXPECT_EQ(web->historyUrls(), (std::vector<std::string>{a, c}));
    EXPECT_EQ(web->historyIndex(), 1u);
    EXPECT_EQ(web->pageText(), "<b>C</b>");
    EXPECT_FALSE(web->canGoForward());
}

TEST_F(WebViewTest, BadAddressesFailWithoutChangingThePage) {
    std::string good = writePage("ok.html", "OK");
    std::filesystem::create_directory(dir / "folder");
    std::ofstream(dir / "big.html") << std::string(WebView::kMaxPageBytes + 1, 'x');
    struct Case {
        std::string url;
        int code;
    } cases[] = {
        {"file://" + (dir / "missing.html").string(), WebError::kFileDoesNotExist},
        {"file://" + (dir / "folder").string(), WebError::kFileDoesNotExist},
        {"file://" + (dir / "big.html").string(), WebError::kFileDoesNotExist},
        {"file://evil.example" + (dir / "ok.html").string(), WebError::kBadUrl},
        {"file://" + (dir / "ok.html%00.txt").string(), WebError::kBadUrl},
        {"file://" + (dir / "ok.html%4").string(), WebError::kBadUrl},
        {"javascript:alert(1)", WebError::kUnsupportedUrl},
        {"no address", WebError::kUnsupportedUrl},
    };
    web->loadUrl(good);
    clock.runUntilIdle();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        rec->log.clear();
        web->loadUrl(c.url);
        clock.runUntilIdle();
        EXPECT_EQ(rec->log, (std::vector<std::string>{"should " + c.url, "start", "fail " + std::to_string(c.code)}));
        EXPECT_FALSE(web->isLoading());
        EXPECT_EQ(web->url(), good);
        EXPECT_EQ(web->pageText(), "OK");
        EXPECT_EQ(web->historyUrls().size(), 1u);
    }
    // An escaped space is a space.
    std::string spaced = writePage("a b.html", "spaced");
    std::string escaped = "file://" + (dir / "a%20b.html").string();
    EXPECT_EQ(filePathFromUrl(escaped), (dir / "a b.html").string());
    web->loadUrl(escaped + "#top");
    clock.runUntilIdle();
    EXPECT_EQ(web->pageText(), "spaced");
}

TEST_F(WebViewTest, RefusedLoadLeavesEverythingAsItWas) {
    std::string a = writePage("a.html", "A");
    web->loadUrl(a);
    clock.runUntilIdle();
    rec->refuse = "app:";
    rec->log.clear();
    web->followLink("app:share?title=x");
    EXPECT_FALSE(web->isLoading());
    clock.runUntilIdle();
    EXPECT_EQ(rec->log, (std::vector<std::string>{"should app:share?title=x"}));
    EXPECT_EQ(web->url(), a);
    EXPECT_FALSE(web->canGoBack());
}

TEST_F(WebViewTest, HttpGoesThroughTheFetcherAndStaleAnswersAreIgnored) {
    auto fetcher = std::make_shared<HeldFetcher>();
    web->setFetcher(fetcher);
    web->loadUrl("http://example.com/one");
    clock.runUntilIdle();
    ASSERT_EQ(fetcher->calls.size(), 1u);
    EXPECT_TRUE(web->isLoading());
    // A second load replaces the first, which is reported cancelled; its late answer is dropped.
    web->loadUrl("https://example.com/two");
    clock.runUntilIdle();
    ASSERT_EQ(fetcher->calls.size(), 2u);
    fetcher->calls[0].second({true, 200, "one", {}});
    fetcher->calls[1].second({true, 200, "two", {}});
    clock.runUntilIdle();
    EXPECT_EQ(rec->log, (std::vector<std::string>{"should http://example.com/one", "start", "should https://example.com/two",
                                                  "fail -999", "start", "finish https://example.com/two"}));
    EXPECT_EQ(web->pageText(), "two");

    // A network failure, an oversized answer and a stop by code each end the load as a failure.
    struct Case {
        WebFetchResult result;
        bool stop;
        int code;
    } cases[] = {
        {{false, 0, {}, "refused"}, false, WebError::kCannotConnect},
        {{true, 200, std::string(WebView::kMaxPageBytes + 1, 'x'), {}}, false, WebError::kResourceTooLarge},
        {{true, 200, "late", {}}, true, WebError::kCancelled},
    };
    for (auto& c : cases) {
        rec->log.clear();
        web->loadUrl("http://example.com/x");
        clock.runUntilIdle();
        if (c.stop) web->stopLoading();
        fetcher->calls.back().second(c.result);
        clock.runUntilIdle();
        ASSERT_EQ(rec->log.size(), 3u);
        EXPECT_EQ(rec->log[2], "fail " + std::to_string(c.code));
        EXPECT_EQ(web->pageText(), "two");
    }
}

TEST_F(WebViewTest, HttpPagesComeThroughTheHttpClient) {
    testing_support::LoopbackServer server;
    server.handle("/page", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("<h1>网页</h1>", "text/html");
    });
    auto wait = [&] { ASSERT_TRUE(RunLoop::main().runUntil([&] { return !web->isLoading(); }, 10)); };
    web->loadUrl(server.url("/page"));
    wait();
    EXPECT_EQ(web->pageText(), "<h1>网页</h1>");
    EXPECT_EQ(rec->log.back(), "finish " + server.url("/page"));
    // Without any fetcher the load fails at once.
    {
        kit::OutsideKits none = kit::OutsideKits::current();
        none.webFetcher = nullptr;
        AppDelegate::StandIns standIns(none);
        web->loadUrl(server.url("/page"));
        wait();
        EXPECT_EQ(rec->log.back(), "fail " + std::to_string(WebError::kCannotConnect));
    }
}

TEST_F(WebViewTest, AFetcherLetGoWithAPageStillOpenKeepsNothingOfIt) {
    // The handler's state is declared before the server so that it outlives the server's thread:
    // the request can still reach the handler after the test body has finished.
    std::mutex mutex;
    std::condition_variable answered;
    bool answer = false;
    testing_support::LoopbackServer server;
    server.handle("/slow", [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(mutex);
        answered.wait(lock, [&] { return answer; });
        res.set_content("late", "text/plain");
    });
    auto fetcher = makeHttpWebFetcher();
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> held = token;
    fetcher->fetch(server.url("/slow"), [token](WebFetchResult) {});
    token.reset();
    EXPECT_FALSE(held.expired()) << "the open fetch keeps its callback";
    fetcher.reset();
    EXPECT_TRUE(held.expired()) << "the open fetch went with its fetcher";
    {
        std::lock_guard lock(mutex);
        answer = true;
    }
    answered.notify_all();
}

TEST_F(WebViewTest, ScriptsAreAnsweredByTheStandIn) {
    EXPECT_EQ(web->evaluateScript("document.title"), "");
    web->scriptEvaluator = [](WebView&, const std::string& s) { return s == "document.title" ? "标题" : ""; };
    EXPECT_EQ(web->evaluateScript("document.title"), "标题");
}

TEST_F(WebViewTest, WithoutTheEngineThePageIsDrawnAsItsAddress) {
    std::string url = writePage("a.html", "<p>hello</p>");
    web->loadUrl(url);
    clock.runUntilIdle();
    EXPECT_FALSE(web->drawsPages());
    auto shot = ViewRenderer::render(*web, 1);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->colorAt(300, 390), Color::whiteColor());
    int dark = 0;  // the address's letters on the first line
    for (int y = 8; y < 28; ++y)
        for (int x = 8; x < 200; ++x) dark += shot->colorAt(x, y).r < 0.7f;
    EXPECT_GT(dark, 20);
}

TEST_F(WebViewTest, ADroppedViewHearsNothing) {
    web->loadUrl(writePage("a.html", "A"));
    web.reset();
    clock.runUntilIdle();
    EXPECT_EQ(rec->log.size(), 1u);
}

}  // namespace
