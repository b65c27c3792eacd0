#include "kit/ui/containers/web_view.h"

#include "kit/services/outside_kits.h"

#include <mutex>

#include "kit/base/paths.h"
#include "kit/net/http_client.h"
#include "kit/runloop/run_loop.h"

namespace kit {

namespace {

// Pages over the network through the shared HTTP client.
class HttpWebFetcher final : public WebFetcher {
public:
    void fetch(const std::string& url, std::function<void(WebFetchResult)> done) override {
        HttpRequest request;
        request.url = url;
        request.maxBodyBytes = WebView::kMaxPageBytes;
        // The task lives until its answer; it is let go on the loop, outside its own callback.
        auto holder = std::make_shared<std::shared_ptr<HttpTask>>();
        auto release = [holder] { RunLoop::main().post([holder] { holder->reset(); }); };
        HttpTask::Callbacks callbacks;
        callbacks.finished = [done, release](const HttpResponse& r) {
            done({true, r.status, std::string(r.body.begin(), r.body.end()), {}});
            release();
        };
        callbacks.failed = [done, release](const HttpError& e, int status) {
            done({false, status, {}, e.message});
            release();
        };
        *holder = HttpClient::shared().start(std::move(request), std::move(callbacks));
    }
};


std::string lowerScheme(const std::string& url) {
    auto colon = url.find(':');
    if (colon == std::string::npos) return {};
    std::string s = url.substr(0, colon);
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
        if (!ok) return {};
    }
    return s;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string filePathFromUrl(const std::string& url) {
    if (lowerScheme(url) != "file" || url.compare(5, 2, "//") != 0) return {};
    std::string rest = url.substr(7);
    if (auto cut = rest.find_first_of("?#"); cut != std::string::npos) rest.resize(cut);
    auto slash = rest.find('/');
    if (slash == std::string::npos) return {};
    std::string host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") return {};
    std::string path;
    for (size_t i = slash; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        if (i + 2 >= rest.size()) return {};
        int hi = hexValue(rest[i + 1]), lo = hexValue(rest[i + 2]);
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return {};
        path += char(hi * 16 + lo);
        i += 2;
    }
    return path;
}

WebView::WebView(const Rect& frame) : View(frame) {}

WebView::~WebView() = default;

std::shared_ptr<WebFetcher> makeHttpWebFetcher() { return std::make_shared<HttpWebFetcher>(); }

std::weak_ptr<WebView> WebView::weakSelf() {
    return std::static_pointer_cast<WebView>(weak_from_this().lock());
}

void WebView::loadUrl(const std::string& url) {
    begin(Entry{url, false, {}}, WebNavigationType::Other, Move::Push);
}

void WebView::loadHtml(const std::string& html, const std::string& baseUrl) {
    begin(Entry{baseUrl.empty() ? "about:blank" : baseUrl, true, html}, WebNavigationType::Other, Move::Push);
}

void WebView::followLink(const std::string& url) {
    begin(Entry{url, false, {}}, WebNavigationType::LinkClicked, Move::Push);
}

void WebView::reload() {
    if (history_.empty()) return;
    begin(history_[index_], WebNavigationType::Reload, Move::Stay);
}

void WebView::goBack() {
    if (canGoBack()) begin(history_[index_ - 1], WebNavigationType::BackForward, Move::Back);
}

void WebView::goForward() {
    if (canGoForward()) begin(history_[index_ + 1], WebNavigationType::BackForward, Move::Forward);
}

std::vector<std::string> WebView::historyUrls() const {
    std::vector<std::string> out;
    for (const auto& e : history_) out.push_back(e.url);
    return out;
}

std::string WebView::evaluateScript(const std::string& script) {
    return scriptEvaluator ? scriptEvaluator(*this, script) : std::string();
}

void WebView::stopLoading() {
    if (!loading_) return;
    fail(loadId_, WebError{WebError::kCancelled, "cancelled"});
}

void WebView::begin(Entry entry, WebNavigationType type, Move move) {
    // The delegate sees every address, also one a page asked for, before anything happens.
    if (auto d = delegate_.lock(); d && !d->webViewShouldStartLoad(*this, entry.url, type)) return;
    if (loading_) stopLoading();
    uint64_t id = ++loadId_;
    pending_ = std::move(entry);
    pendingMove_ = move;
    loading_ = true;
    RunLoop::main().post([weak = weakSelf(), id] {
        auto self = weak.lock();
        if (!self || id != self->loadId_ || !self->loading_) return;
        if (auto d = self->delegate_.lock()) d->webViewDidStartLoad(*self);
        // The delegate may have stopped or replaced this load.
        if (id == self->loadId_ && self->loading_) self->startFetch(id);
    });
}

void WebView::startFetch(uint64_t id) {
    auto post = [this, id](std::function<void(WebView&)> step) {
        RunLoop::main().post([weak = weakSelf(), id, step = std::move(step)] {
            auto self = weak.lock();
            if (self && id == self->loadId_ && self->loading_) step(*self);
        });
    };
    if (pending_.isHtml) {
        post([html = pending_.html, id](WebView& v) { v.finish(id, html); });
        return;
    }
    std::string scheme = lowerScheme(pending_.url);
    if (scheme == "about") {
        post([id](WebView& v) { v.finish(id, {}); });
    } else if (scheme == "file") {
        std::string path = filePathFromUrl(pending_.url);
        if (path.empty()) {
            post([id](WebView& v) { v.fail(id, {WebError::kBadUrl, "bad file address"}); });
            return;
        }
        // Only regular files, and not beyond the page limit.
        auto text = readTextFile(path, kMaxPageBytes);
        if (!text) {
            post([id](WebView& v) { v.fail(id, {WebError::kFileDoesNotExist, "file not readable"}); });
            return;
        }
        post([id, t = std::move(*text)](WebView& v) mutable { v.finish(id, std::move(t)); });
    } else if (scheme == "http" || scheme == "https") {
        auto fetcher = fetcher_ ? fetcher_ : OutsideKits::current().webFetcher;
        if (!fetcher) {
            post([id](WebView& v) { v.fail(id, {WebError::kCannotConnect, "no network"}); });
            return;
        }
        // The answer may come on any thread; it is handled on the main loop, once.
        std::weak_ptr<WebView> weak = weakSelf();
        fetcher->fetch(pending_.url, [weak, id](WebFetchResult r) {
            RunLoop::main().post([weak, id, r = std::move(r)]() mutable {
                auto self = weak.lock();
                if (!self || id != self->loadId_ || !self->loading_) return;
                if (!r.ok)
                    self->fail(id, {WebError::kCannotConnect, r.error.empty() ? "load failed" : r.error});
                else if (r.body.size() > kMaxPageBytes)
                    self->fail(id, {WebError::kResourceTooLarge, "page too large"});
                else
                    self->finish(id, std::move(r.body));
            });
        });
    } else {
        post([id](WebView& v) { v.fail(id, {WebError::kUnsupportedUrl, "unsupported address"}); });
    }
}

void WebView::finish(uint64_t id, std::string text) {
    if (id != loadId_ || !loading_) return;
    loading_ = false;
    switch (pendingMove_) {
    case Move::Push:
        if (!history_.empty()) history_.resize(index_ + 1);
        history_.push_back(pending_);
        index_ = history_.size() - 1;
        break;
    case Move::Back:
        if (index_ > 0) --index_;
        break;
    case Move::Forward:
        if (index_ + 1 < history_.size()) ++index_;
        break;
    case Move::Stay:
        break;
    }
    url_ = pending_.url;
    page_ = std::move(text);
    setNeedsDisplay();
    if (auto d = delegate_.lock()) d->webViewDidFinishLoad(*this);
}

void WebView::fail(uint64_t id, WebError error) {
    if (id != loadId_ || !loading_) return;
    loading_ = false;
    if (auto d = delegate_.lock()) d->webViewDidFailLoad(*this, error);
}

}  // namespace kit
