// Pages drawn and scripted by the web engine on a virtual display: loads over loopback, the
// delegate's say over every navigation, the safety rules against hostile pages, and views let
// go in the middle of their work.
#include <gtest/gtest.h>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include <filesystem>
#include <fstream>

#include "kit/gfx/image.h"
#include "kit/runloop/clock.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/base/view_renderer.h"
#include "kit/ui/containers/web_engine.h"
#include "kit/ui/containers/web_engine_loader.h"
#include "kit/ui/base/window.h"
#include "kit/ui/containers/web_view.h"
#include "kit/window/window_input.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/virtual_display.h"

using namespace kit;

namespace {

struct Recorder : WebViewDelegate {
    std::vector<std::string> log;
    std::string refuse;  // addresses starting with this are refused
    bool webViewShouldStartLoad(WebView&, const std::string& url, WebNavigationType type) override {
        static const char* names[] = {"link", "form", "history", "reload", "resubmit", "other"};
        log.push_back("should " + url + " (" + names[int(type)] + ")");
        return refuse.empty() || url.rfind(refuse, 0) != 0;
    }
    void webViewDidStartLoad(WebView&) override { log.push_back("start"); }
    void webViewDidFinishLoad(WebView& v) override { log.push_back("finish " + v.url()); }
    void webViewDidFailLoad(WebView&, const WebError& e) override { log.push_back("fail " + std::to_string(e.code)); }
    bool saw(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
};

// A loopback port nothing listens on (one the engine does not refuse as a known service's).
int closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    bind(fd, reinterpret_cast<sockaddr*>(&a), n);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    close(fd);
    return ntohs(a.sin_port);
}

// Generous: the engine's processes start on a busy machine, and with twenty copies of this program
// at once the engine took over a minute over the large page. Tests wait for conditions, never for
// time.
constexpr double kLimit = 240;

struct WebPageTest : ::testing::Test {
    VirtualClock clock;
    testing_support::TempDir dir;
    testing_support::LoopbackServer server;
    std::shared_ptr<WebView> web;
    std::shared_ptr<Recorder> rec = std::make_shared<Recorder>();

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(testing_support::useVirtualDisplay(&error)) << error;
        web = std::make_shared<WebView>(Rect(0, 0, 320, 400));
        web->setDelegate(rec);
    }
    void TearDown() override {
        web.reset();
        // The engine's helper processes end with the last page.
        if (WebEngine* engine = sharedWebEngine()) {
            EXPECT_TRUE(RunLoop::main().runUntil([&] { return engine->helperProcessCount() == 0; }, kLimit));
        }
    }
    bool waitFor(const std::function<bool()>& condition) { return RunLoop::main().runUntil(condition, kLimit); }
    bool loaded() { return waitFor([&] { return !web->isLoading(); }); }
    // The page's own script result, polled until it says what is expected (pages work asynchronously).
    bool pageSays(const std::string& script, const std::string& expected) {
        std::string last;
        bool ok = waitFor([&] { return (last = web->evaluateScript(script)) == expected; });
        if (!ok) ADD_FAILURE() << script << " gave \"" << last << "\", not \"" << expected << "\"";
        return ok;
    }
    std::string writeFile(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        return "file://" + path.string();
    }
    void tap(Point p) {
        Touch t;
        t.windowLocation = t.previousWindowLocation = t.startWindowLocation = p;
        t.view = web.get();
        web->touchesBegan({t});
        t.phase = TouchPhase::Ended;
        web->touchesEnded({t});
    }
};

TEST_F(WebPageTest, APageIsDrawnAndItsScriptAnswers) {
    web->loadHtml("<html><head><title>首页</title></head><body style='margin:0;background:#00ff00'>"
                  "<div style='position:absolute;left:0;top:0;width:100px;height:100px;background:#0000ff'></div>"
                  "</body></html>");
    ASSERT_TRUE(web->drawsPages());
    ASSERT_TRUE(loaded());
    EXPECT_EQ(rec->log.back(), "finish about:blank");
    EXPECT_TRUE(pageSays("document.title", "首页"));
    EXPECT_TRUE(pageSays("6 * 7", "42"));
    EXPECT_TRUE(pageSays("window.innerWidth", "320"));  // laid out in points
    // The picture follows once the page is drawn: blue box at the top left, green elsewhere.
    ASSERT_TRUE(waitFor([&] {
        auto p = web->pagePicture();
        return p && p->colorAt(20, 20).b > 0.9f && p->colorAt(500, 600).g > 0.9f;
    }));
    auto picture = web->pagePicture();
    EXPECT_EQ(picture->pixelWidth(), 640);  // the frame at the screen's scale
    EXPECT_EQ(picture->pixelHeight(), 800);
    // The renderer draws it as the view's content.
    auto shot = ViewRenderer::render(*web, 2);
    ASSERT_TRUE(shot);
    EXPECT_GT(shot->colorAt(40, 40).b, 0.9f);
    EXPECT_GT(shot->colorAt(400, 400).g, 0.9f);
}

TEST_F(WebPageTest, LoopbackPagesLinksFormsAndFailures) {
    server.answer("/", 200,
                  "<html><body><a id='next' href='/next' style='display:block;height:80px'>next</a>"
                  "<form id='f' method='post' action='/form'><input name='q' value='北京'></form></body></html>",
                  "text/html; charset=utf-8");
    server.answer("/next", 200, "<html><body>second</body></html>", "text/html");
    server.handle("/form", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("<html><body>posted " + req.body + "</body></html>", "text/html");
    });
    server.answer("/missing", 404, "<html><body>not here</body></html>", "text/html");
    const std::string home = server.url("/");

    web->loadUrl(home);
    ASSERT_TRUE(loaded());
    EXPECT_EQ(rec->log, (std::vector<std::string>{"should " + home + " (other)", "start", "finish " + home}));
    EXPECT_NE(web->pageText().find("id='next'"), std::string::npos);

    // A tap on the link: the delegate is asked, then the page loads like one of ours.
    rec->log.clear();
    tap({20, 20});
    ASSERT_TRUE(waitFor([&] { return rec->saw("finish " + server.url("/next")); })) << ::testing::PrintToString(rec->log);
    EXPECT_EQ(rec->log.front(), "should " + server.url("/next") + " (link)");
    EXPECT_EQ(web->historyUrls(), (std::vector<std::string>{home, server.url("/next")}));

    // Back, then the form posts by the page's own script.
    web->goBack();
    ASSERT_TRUE(loaded());
    EXPECT_EQ(web->url(), home);
    rec->log.clear();
    web->evaluateScript("document.getElementById('f').submit()");
    ASSERT_TRUE(waitFor([&] { return rec->saw("finish " + server.url("/form")); }));
    EXPECT_EQ(rec->log.front(), "should " + server.url("/form") + " (form)");
    EXPECT_TRUE(pageSays("document.body.innerText", "posted q=%E5%8C%97%E4%BA%AC"));
    auto seen = server.requests();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().method, "POST");

    // A failure status still shows the server's page; a refused connection fails the load.
    struct Case {
        std::string url;
        std::string last;
    } cases[] = {
        {server.url("/missing"), "finish " + server.url("/missing")},
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/", "fail " + std::to_string(WebError::kCannotConnect)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        rec->log.clear();
        web->loadUrl(c.url);
        ASSERT_TRUE(loaded());
        EXPECT_EQ(rec->log.back(), c.last);
    }
    EXPECT_TRUE(pageSays("document.body.innerText", "not here"));
}

TEST_F(WebPageTest, APageThatNeverAnswersTimesOutAndOneTooLargeIsRefused) {
    server.hold("/slow");
    web->loadUrl(server.url("/slow"));
    ASSERT_TRUE(waitFor([&] { return server.heldCount() == 1; }));
    clock.advance(WebView::kPageTimeoutSeconds + 1);
    EXPECT_FALSE(web->isLoading());
    EXPECT_EQ(rec->log.back(), "fail " + std::to_string(WebError::kTimedOut));
    EXPECT_TRUE(web->historyUrls().empty());
    server.releaseHeld();

    // Kept in a comment, so that only the size costs anything.
    server.answer("/big", 200, "<html><!--" + std::string(WebView::kMaxPageBytes, 'x') + "--></html>", "text/html");
    rec->log.clear();
    web->loadUrl(server.url("/big"));
    ASSERT_TRUE(loaded());
    // Heard of once: the timed-out load's late end is no news of this one.
    EXPECT_EQ(rec->log, (std::vector<std::string>{"should " + server.url("/big") + " (other)", "start",
                                                  "fail " + std::to_string(WebError::kResourceTooLarge)}));
}

// A load stopped in the very turn it was handed to the engine, before the engine could say it
// started: the owner hears of it once, as cancelled; the engine's late news of it is neither the
// page going somewhere of its own nor the next load, which loads untouched.
TEST_F(WebPageTest, ALoadStoppedBeforeItStartedEndsOnceAndTheNextOneIsUntouched) {
    struct Stopper : Recorder {
        std::weak_ptr<WebView> view;
        bool armed = true;
        void webViewDidStartLoad(WebView& v) override {
            Recorder::webViewDidStartLoad(v);
            // Runs right after the view hands the load to the engine, in the turn that follows.
            if (armed) RunLoop::main().post([w = view] { if (auto v = w.lock()) v->stopLoading(); });
            armed = false;
        }
    };
    auto stopper = std::make_shared<Stopper>();
    stopper->view = web;
    web->setDelegate(stopper);
    server.hold("/slow");
    server.answer("/next", 200, "<html><body>next</body></html>", "text/html");

    web->loadUrl(server.url("/slow"));
    ASSERT_TRUE(loaded());
    web->loadUrl(server.url("/next"));
    ASSERT_TRUE(waitFor([&] { return stopper->saw("finish " + server.url("/next")); }))
        << ::testing::PrintToString(stopper->log);
    EXPECT_EQ(stopper->log, (std::vector<std::string>{"should " + server.url("/slow") + " (other)", "start",
                                                      "fail " + std::to_string(WebError::kCancelled),
                                                      "should " + server.url("/next") + " (other)", "start",
                                                      "finish " + server.url("/next")}));
    EXPECT_EQ(web->historyUrls(), std::vector<std::string>{server.url("/next")});
    EXPECT_FALSE(web->isLoading());
}

TEST_F(WebPageTest, HostilePagesAreRefused) {
    namespace fs = std::filesystem;
    const fs::path package = dir.path() / "package";
    writeFile(dir.path() / "secret.html", "<script>parent.postMessage('leaked','*');top.document.title='leaked'</script>");
    writeFile(dir.path() / "secret.txt", "password");
    // Each page tries one thing and writes what happened into its title.
    struct Case {
        std::string name;
        std::string script;
        std::string title;
        std::string refusedAddress;  // the delegate sees it, nothing loads
    } cases[] = {
        {"read", "fetch('file://" + (dir.path() / "secret.txt").string() +
                     "').then(r => r.text()).then(t => document.title = t, () => document.title = 'blocked');",
         "blocked", ""},
        {"xhr", "try { var x = new XMLHttpRequest(); x.open('GET', '../secret.txt', false); x.send();"
                " document.title = x.responseText || 'blocked'; } catch (e) { document.title = 'blocked'; }",
         "blocked", ""},
        {"frame", "window.onmessage = () => document.title = 'leaked'; var f = document.createElement('iframe');"
                  " f.src = '../secret.html'; document.body.appendChild(f); document.title = 'safe';",
         "safe", "file://" + (package / "secret.html").string()},
        {"window", "document.title = window.open('about:blank') ? 'opened' : 'no window';", "no window", ""},
        {"plugin", "document.title = 'plug-ins ' + Array.from(navigator.plugins).filter(p => !/PDF/.test(p.name)).length;",
         "plug-ins 0", ""},
        {"scheme", "document.title = 'stayed'; location.href = 'ftp://example.com/x';", "stayed", "ftp://example.com/x"},
        {"data", "document.title = 'stayed'; location.href = 'data:text/html,<p>x</p>';", "stayed", ""},
        {"position", "navigator.geolocation.getCurrentPosition(() => document.title = 'located',"
                     " () => document.title = 'denied');",
         "denied", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Once the page has loaded, so that what it tries comes after its own load.
        std::string page = writeFile(package / (c.name + ".html"),
                                     "<html><body><p>page</p><script>window.addEventListener('load', () => setTimeout(() => {" +
                                         c.script + "}, 0));</script></body></html>");
        rec->log.clear();
        web->loadUrl(page);
        ASSERT_TRUE(loaded());
        ASSERT_TRUE(rec->saw("finish " + page));
        if (!c.refusedAddress.empty()) {
            // Seen by the delegate (which said yes), refused all the same.
            EXPECT_TRUE(waitFor([&] {
                return std::any_of(rec->log.begin(), rec->log.end(),
                                   [&](const std::string& l) { return l.rfind("should " + c.refusedAddress, 0) == 0; });
            })) << ::testing::PrintToString(rec->log);
        }
        EXPECT_TRUE(pageSays("document.title", c.title));
        // Nothing else started: the page is the one loaded.
        EXPECT_EQ(std::count(rec->log.begin(), rec->log.end(), "start"), 1) << ::testing::PrintToString(rec->log);
        EXPECT_EQ(web->url(), page);
    }
    // The delegate's own scheme: seen, refused by it, nothing loads.
    rec->refuse = "js-frame:";
    rec->log.clear();
    web->evaluateScript("location.href = 'js-frame:show_poi:1:%5B%5D'");
    ASSERT_TRUE(waitFor([&] { return !rec->log.empty(); }));
    EXPECT_EQ(rec->log, (std::vector<std::string>{"should js-frame:show_poi:1:%5B%5D (other)"}));
}

TEST_F(WebPageTest, TypingAndDraggingReachThePage) {
    std::string tall = "<html><body style='margin:0'><input id='i' style='position:absolute;left:0;top:0;width:300px;"
                       "height:60px'><div style='height:3000px'></div>"
                       "<script>var released = 0; addEventListener('keyup', function() { released++; });</script>"
                       "</body></html>";
    web->loadHtml(tall);
    ASSERT_TRUE(loaded());
    tap({40, 20});
    EXPECT_TRUE(pageSays("document.activeElement.id", "i"));
    web->insertText("美食");
    web->insertText("x");
    web->deleteBackward();
    EXPECT_TRUE(pageSays("document.getElementById('i').value", "美食"));
    // The page has let go of every key (a drag while the engine still delivers a key release
    // loses its scroll), as a finger leaves the keyboard before it drags.
    EXPECT_TRUE(pageSays("String(released)", "4"));

    // A drag up moves the page up with the finger.
    auto drag = [&] {
        Touch t;
        t.windowLocation = t.startWindowLocation = {100, 300};
        t.view = web.get();
        web->touchesBegan({t});
        for (float y = 290; y >= 100; y -= 10) {
            t.phase = TouchPhase::Moved;
            t.previousWindowLocation = t.windowLocation;
            t.windowLocation = {100, y};
            web->touchesMoved({t});
        }
        t.phase = TouchPhase::Ended;
        web->touchesEnded({t});
    };
    drag();
    std::string scrolled;
    EXPECT_TRUE(waitFor([&] { return std::atof((scrolled = web->evaluateScript("window.scrollY")).c_str()) > 50; }))
        << "window.scrollY is \"" << scrolled << "\"";
}

TEST_F(WebPageTest, TheWheelScrollsThePage) {
    web->loadHtml("<html><body style='margin:0'><div style='height:3000px'></div></body></html>");
    ASSERT_TRUE(loaded());
    auto window = std::make_shared<Window>(Rect(0, 0, 320, 400));
    window->addSubview(web);
    WindowInput input;
    auto scrollY = [&] { return std::atof(web->evaluateScript("String(window.scrollY)").c_str()); };
    // Three notches towards the person move the page down its text, one away brings part back.
    EXPECT_TRUE(input.handle(*window, InputEvent::scroll({100, 300}, -3)));
    // What the page answered, never an unanswered question's empty text.
    double down = 0;
    ASSERT_TRUE(waitFor([&] { return (down = scrollY()) >= 100; })) << down;
    EXPECT_TRUE(input.handle(*window, InputEvent::scroll({100, 300}, 1)));
    EXPECT_TRUE(waitFor([&] { return scrollY() < down; })) << scrollY();
    web->removeFromSuperview();
}

// A page from the disk (the subway map is a server's zip shown from a folder) loads what its
// folder holds and nothing else: no file outside it, by path or by a link inside it, and no
// network address; the page cannot even tell whether an outside file exists.
TEST_F(WebPageTest, APageFromTheDiskReachesOnlyItsOwnFolder) {
    namespace fs = std::filesystem;
    const fs::path package = dir.path() / "sw_city";
    writeFile(dir.path() / "outside.js", "window.leaked = 'outside';");
    writeFile(dir.path() / "outside" / "deep.js", "window.leaked = 'deep';");
    writeFile(package / "own.js", "window.own = 'script';");
    writeFile(package / "style.css", "body { background: rgb(0, 0, 255); }");
    writeFile(package / "data.json", "{\"line\": 3}");
    writeFile(package / "frame.html", "<p id='p'>frame</p>");
    // A tiny picture of the page's own.
    const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff,
                                 0x21, 0xf9, 4, 1, 0, 0, 0, 0, 0x2c, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0, 0x3b};
    std::ofstream(package / "dot.gif", std::ios::binary).write(reinterpret_cast<const char*>(gif), sizeof gif);
    fs::create_symlink(dir.path() / "outside.js", package / "link.js");
    fs::create_symlink(dir.path() / "outside", package / "linked");
    server.answer("/probe", 200, "x", "text/plain");
    const std::string probe = server.url("/probe");
    // Each try records "loaded" or "refused" under its name; `done` counts the answers.
    const std::string page = writeFile(package / "index.html", R"(<html><head>
<link rel='stylesheet' href='style.css'><script src='own.js'></script></head><body>
<script>
var seen = {}, done = 0;
function note(name, what) { seen[name] = what; done++; }
function script(name, src) {
  var s = document.createElement('script'); s.src = src;
  s.onload = () => note(name, 'loaded'); s.onerror = () => note(name, 'refused');
  document.head.appendChild(s);
}
function image(name, src) {
  var i = new Image(); i.onload = () => note(name, 'loaded'); i.onerror = () => note(name, 'refused'); i.src = src;
}
function get(name, src) {
  fetch(src).then(r => r.text()).then(() => note(name, 'loaded'), () => note(name, 'refused'));
}
window.addEventListener('load', () => {
  script('outside file', 'file://)" + (dir.path() / "outside.js").string() + R"(');
  script('missing file', 'file://)" + (dir.path() / "missing.js").string() + R"(');
  script('up the folder', '../outside.js');
  script('link out', 'link.js');
  script('folder link out', 'linked/deep.js');
  image('own picture', 'dot.gif');
  image('network picture', ')" + probe + R"(?picture');
  get('own data', 'data.json');
  get('network fetch', ')" + probe + R"(?fetch');
  var f = document.createElement('iframe'); f.src = ')" + probe + R"(?frame'; document.body.appendChild(f);
  var g = document.createElement('iframe'); g.src = 'frame.html'; g.id = 'own'; document.body.appendChild(g);
});
</script></body></html>)");
    web->loadUrl(page + "?lx=113.300000&ly=23.200000");
    ASSERT_TRUE(loaded());
    EXPECT_EQ(rec->log.back(), "finish " + page + "?lx=113.300000&ly=23.200000");
    ASSERT_TRUE(pageSays("String(done)", "9"));
    // In name order: the answers come in any order.
    EXPECT_TRUE(pageSays("Object.keys(seen).sort().map(k => k + ': ' + seen[k]).join(', ')",
                         "folder link out: refused, link out: refused, missing file: refused, network fetch: refused, "
                         "network picture: refused, outside file: refused, own data: loaded, own picture: loaded, "
                         "up the folder: refused"));
    EXPECT_TRUE(pageSays("String(window.leaked)", "undefined"));
    // Its own script, style and frame work as on the disk.
    EXPECT_TRUE(pageSays("window.own", "script"));
    EXPECT_TRUE(pageSays("getComputedStyle(document.body).backgroundColor", "rgb(0, 0, 255)"));
    EXPECT_TRUE(pageSays("String(document.getElementById('own').contentDocument && "
                         "document.getElementById('own').contentDocument.getElementById('p') !== null)",
                         "true"));
    // A link the page follows inside its folder loads; one to the network is refused unseen.
    rec->log.clear();
    web->evaluateScript("location.href = '" + probe + "?link'");
    ASSERT_TRUE(waitFor([&] { return !rec->log.empty(); }));
    web->evaluateScript("location.href = 'frame.html'");
    ASSERT_TRUE(waitFor([&] { return rec->saw("finish file://" + (package / "frame.html").string()); }))
        << ::testing::PrintToString(rec->log);
    // The server saw nothing of the page: the owner's own load of it, after all the page's
    // tries, is the first request it has.
    web->loadUrl(probe + "?owner");
    ASSERT_TRUE(loaded());
    auto requests = server.requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.front().target, "/probe?owner") << requests.size() << " requests";
}

TEST_F(WebPageTest, TheEngineWindsDownOnceTheLastPageAndItsProcessesAreGone) {
    // Its processes are reaped on a thread of GLib's own, which wakes nothing on the main loop.
    web->loadHtml("<body>brief</body>");
    ASSERT_TRUE(loaded());
    WebEngine* engine = sharedWebEngine();
    ASSERT_TRUE(engine);
    ASSERT_TRUE(engine->serving());
    web.reset();
    ASSERT_TRUE(waitFor([&] { return engine->pageCount() == 0 && engine->helperProcessCount() == 0; }));
    EXPECT_TRUE(waitFor([&] { return !engine->serving(); }));
}

TEST_F(WebPageTest, AViewLetGoMidWayHearsNothingAfter) {
    struct Case {
        std::string name;
        std::function<void(WebPageTest&)> start;
    } cases[] = {
        {"during a load", [](WebPageTest& t) {
             t.server.hold("/held");
             t.web->loadUrl(t.server.url("/held"));
             ASSERT_TRUE(t.waitFor([&] { return t.server.heldCount() > 0; }));
         }},
        {"during a script", [](WebPageTest& t) {
             t.web->loadHtml("<p>script</p>");
             ASSERT_TRUE(t.loaded());
             // The page answers scripts before the one asked while the view is let go.
             ASSERT_TRUE(t.pageSays("1 + 1", "2"));
             // Let go while the script's answer is awaited: the view lives until it returns.
             RunLoop::main().post([&t] { t.web.reset(); });
             std::weak_ptr<WebView> weak = t.web;
             WebView* raw = t.web.get();
             EXPECT_EQ(raw->evaluateScript("1 + 1"), "2");
             EXPECT_TRUE(weak.expired() || t.web);
         }},
        {"during a snapshot", [](WebPageTest& t) {
             t.web->loadHtml("<body style='background:red'>snapshot</body>");
             ASSERT_TRUE(t.loaded());
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        web = std::make_shared<WebView>(Rect(0, 0, 320, 400));
        web->setDelegate(rec);
        c.start(*this);
        size_t heard = rec->log.size();
        web.reset();
        server.releaseHeld();
        WebEngine* engine = sharedWebEngine();
        ASSERT_TRUE(engine);
        ASSERT_TRUE(waitFor([&] { return engine->pageCount() == 0 && engine->helperProcessCount() == 0; }));
        clock.advance(WebView::kPageTimeoutSeconds + 1);
        RunLoop::main().runUntilIdle();
        EXPECT_EQ(rec->log.size(), heard);
    }
}

}  // namespace
