// A web view: loads, history and delegate calls as a page load makes them; where a display exists
// the browser engine (WebKit, loaded on first use) draws the page and runs its scripts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/runloop/run_loop.h"
#include "kit/ui/base/view.h"
#include "kit/ui/controls/text_input.h"

namespace kit {

class Image;
class WebView;
class WebEnginePage;

enum class WebNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// Why a load failed. Codes follow the platform's URL errors, which callers compare against.
struct WebError {
    static constexpr int kCancelled = -999;
    static constexpr int kBadUrl = -1000;
    static constexpr int kTimedOut = -1001;
    static constexpr int kUnsupportedUrl = -1002;
    static constexpr int kCannotConnect = -1004;
    static constexpr int kFileDoesNotExist = -1100;
    static constexpr int kResourceTooLarge = -1103;

    int code = 0;
    std::string message;
};

class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Asked before every load, also for a link followed inside a page; false stops it unseen.
    virtual bool webViewShouldStartLoad(WebView&, const std::string& /*url*/, WebNavigationType) { return true; }
    virtual void webViewDidStartLoad(WebView&) {}
    virtual void webViewDidFinishLoad(WebView&) {}
    virtual void webViewDidFailLoad(WebView&, const WebError&) {}
};

// What a fetch over the network brought back. A failure carries the reason in `error`.
struct WebFetchResult {
    bool ok = false;
    int status = 0;
    std::string body;
    std::string error;
};

// Fetches http(s) pages for web views. `done` may be called on any thread, at most once.
class WebFetcher {
public:
    virtual ~WebFetcher() = default;
    virtual void fetch(const std::string& url, std::function<void(WebFetchResult)> done) = 0;
};

// Pages over the network through the shared HTTP client.
std::shared_ptr<WebFetcher> makeHttpWebFetcher();


class WebView : public View, public TextInput {
public:
    // Pages larger than this are refused, not cut.
    static constexpr size_t kMaxPageBytes = 8u << 20;
    // A page drawn by the engine that has not loaded by then fails with kTimedOut.
    static constexpr double kPageTimeoutSeconds = 60;
    // The longest evaluateScript() waits for the engine's answer (real seconds).
    static constexpr double kScriptWaitSeconds = 3;

    // Whether web views made from now on draw and script their pages with the engine (it needs
    // a display). Off, they load as a plain loader and draw the page's address.
    static void setEngineEnabled(bool enabled);
    // Whether this view has the engine behind it.
    bool drawsPages() const { return engine_ != nullptr; }

    // Answers script evaluation in place of a script engine.
    using ScriptEvaluator = std::function<std::string(WebView&, const std::string& script)>;

    explicit WebView(const Rect& frame = Rect());
    ~WebView() override;
    std::string className() const override { return "WebView"; }
    std::string describe() const override { return url_; }

    void setDelegate(std::weak_ptr<WebViewDelegate> d) { delegate_ = std::move(d); }
    // Without a fetcher of its own a view uses the program's (kit::OutsideKits): the shared
    // HTTP client unless replaced. With none at all, http(s) loads fail with kCannotConnect.
    void setFetcher(std::shared_ptr<WebFetcher> fetcher) { fetcher_ = std::move(fetcher); }

    // Starts a load; the delegate hears of it on the main run loop. A load in progress is stopped.
    void loadUrl(const std::string& url);
    // Shows the given page text; baseUrl is only recorded.
    void loadHtml(const std::string& html, const std::string& baseUrl = {});
    // What a tap on a link inside the page would do.
    void followLink(const std::string& url);
    void reload();
    // Ends the load in progress; the delegate hears of it as a failure with kCancelled.
    void stopLoading();

    bool canGoBack() const { return index_ > 0; }
    bool canGoForward() const { return index_ + 1 < history_.size(); }
    void goBack();
    void goForward();

    bool isLoading() const { return loading_; }
    // The shown page: its address and its text (empty before the first load finishes).
    const std::string& url() const { return url_; }
    const std::string& pageText() const { return page_; }
    // Addresses of the back/forward list, oldest first, and the current entry's position.
    std::vector<std::string> historyUrls() const;
    size_t historyIndex() const { return index_; }

    ScriptEvaluator scriptEvaluator;
    // The answer of the evaluator, else of the page's script engine (a page's own words: treat as
    // outside input); empty without either, or before a page has loaded.
    std::string evaluateScript(const std::string& script);

    bool scalesPageToFit = false;

    // The page's latest picture, in points of the view (null before the first).
    std::shared_ptr<Image> pagePicture() const { return picture_; }

    void setFrame(const Rect& frame) override;
    bool drawsContent() const override { return true; }
    void draw(GraphicsContext& context, const Rect& rect) override;
    // A tap is a click on the page, a drag scrolls it.
    void touchesBegan(const TouchSet& touches) override;
    void touchesMoved(const TouchSet& touches) override;
    void touchesEnded(const TouchSet& touches) override;
    void touchesCancelled(const TouchSet& touches) override;

    // The wheel over the page at a point of the view scrolls it, `notches` positive away from
    // the person (towards the page's top); false without the engine (nothing to scroll).
    static constexpr float kWheelNotchPoints = 40;
    bool scrollByWheel(Point point, float notches);

    // Typing reaches the page as key presses once a tap made the view the first responder.
    bool insertText(const std::string& text) override;
    bool deleteBackward() override;
    bool replace(Range range, const std::string& text) override;
    void returnKey() override;
    bool resignFirstResponder() override;
    const std::string& text() const override;
    Range selectedRange() const override { return {0, 0}; }
    void setSelectedRange(Range) override {}
    void setMarkedText(const std::string& text) override { marked_ = text; }
    const std::string& markedText() const override { return marked_; }

private:
    struct Entry {
        std::string url;
        bool isHtml = false;
        std::string html;
    };
    enum class Move { Push, Back, Forward, Stay };
    void begin(Entry entry, WebNavigationType type, Move move);
    void startFetch(uint64_t id);
    void finish(uint64_t id, std::string text);
    void fail(uint64_t id, WebError error);
    std::weak_ptr<WebView> weakSelf();
    void makeEngine();
    void engineStarted(uint64_t serial, const std::string& url);
    void engineFinished(uint64_t serial, const std::string& url, std::string text);
    void engineFailed(uint64_t serial, int code, const std::string& message);
    void engineNavigation(const std::string& url, int type, std::function<void(bool)> decide);
    void startTimeout(uint64_t id);
    bool pagePointInside(Point p) const;

    std::weak_ptr<WebViewDelegate> delegate_;
    std::shared_ptr<WebFetcher> fetcher_;
    std::vector<Entry> history_;
    size_t index_ = 0;
    Entry pending_;
    Move pendingMove_ = Move::Stay;
    uint64_t loadId_ = 0;
    bool loading_ = false;
    std::string url_;
    std::string page_;

    std::unique_ptr<WebEnginePage> engine_;
    bool engineTried_ = false;
    uint64_t engineSerial_ = 0;  // the engine's load that stands for the load in progress
    DelayedCall timeout_;
    std::shared_ptr<Image> picture_;
    Point touchStart_;
    Point touchLast_;
    bool dragging_ = false;
    int pageNavigationType_ = int(WebNavigationType::Other);  // of the page's last navigation let through
    bool pageLoad_ = false;  // the load in progress is one the page started
    std::string localFolder_;  // the real folder a page from the disk is kept in; empty for others
    std::string marked_;
};

// The path a "file:" address names, or empty when the address is malformed (a host other
// than localhost, a bad escape, an escaped NUL or a relative path).
std::string filePathFromUrl(const std::string& url);

}  // namespace kit
