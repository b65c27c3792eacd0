#include "kit/ui/containers/web_view.h"

#include "kit/services/outside_kits.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include <filesystem>
#include <map>
#include <mutex>

#include "kit/base/paths.h"
#include "kit/gfx/font.h"
#include "kit/gfx/graphics_context.h"
#include "kit/gfx/image.h"
#include "kit/net/http_client.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/base/application.h"
#include "kit/ui/containers/web_engine.h"
#include "kit/ui/containers/web_engine_loader.h"

namespace kit {

namespace {

// Pages over the network through the shared HTTP client.
class HttpWebFetcher final : public WebFetcher {
public:
    void fetch(const std::string& url, std::function<void(WebFetchResult)> done) override {
        HttpRequest request;
        request.url = url;
        request.maxBodyBytes = WebView::kMaxPageBytes;
        // The fetcher keeps each task until its answer, and lets it go on the loop, outside the
        // task's own callback. The callbacks do not hold the task: one whose answer never comes
        // goes with the fetcher instead of keeping itself, and the page's view, for ever.
        uint64_t key = 0;
        {
            std::lock_guard lock(open_->mutex);
            key = ++open_->last;
        }
        auto release = [open = std::weak_ptr<Open>(open_), key] {
            RunLoop::main().post([open, key] {
                if (auto o = open.lock()) {
                    std::shared_ptr<HttpTask> task;  // destroyed outside the lock
                    std::lock_guard lock(o->mutex);
                    if (auto it = o->tasks.find(key); it != o->tasks.end()) {
                        task = std::move(it->second);
                        o->tasks.erase(it);
                    }
                }
            });
        };
        HttpTask::Callbacks callbacks;
        callbacks.finished = [done, release](const HttpResponse& r) {
            done({true, r.status, std::string(r.body.begin(), r.body.end()), {}});
            release();
        };
        callbacks.failed = [done, release](const HttpError& e, int status) {
            done({false, status, {}, e.message});
            release();
        };
        auto task = HttpClient::shared().start(std::move(request), std::move(callbacks));
        std::lock_guard lock(open_->mutex);
        open_->tasks.emplace(key, std::move(task));
    }

private:
    struct Open {
        std::mutex mutex;
        uint64_t last = 0;
        std::map<uint64_t, std::shared_ptr<HttpTask>> tasks;
    };
    std::shared_ptr<Open> open_ = std::make_shared<Open>();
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

namespace {

// Whether a page may go where it asks to. A page from the disk (`localFolder` set) goes only to
// files inside its folder, links resolved, and never to the network; any other page only to
// http, https and about addresses.
bool pageMayOpen(const std::string& url, const std::string& localFolder) {
    std::string scheme = lowerScheme(url);
    if (scheme == "about") return true;
    if (localFolder.empty()) return scheme == "http" || scheme == "https";
    if (scheme != "file") return false;
    std::string target = filePathFromUrl(url);
    if (target.empty()) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path real = fs::weakly_canonical(target, ec);
    if (ec) return false;
    fs::path relative = real.lexically_relative(localFolder);
    return !relative.empty() && *relative.begin() != ".." && *relative.begin() != "." && relative.is_relative();
}

// The real folder of a "file:" page, every link resolved; empty when it cannot be found.
std::string realFolderOf(const std::string& url) {
    std::string path = filePathFromUrl(url);
    if (path.empty()) return {};
    std::error_code ec;
    auto folder = std::filesystem::canonical(std::filesystem::path(path).parent_path(), ec);
    return ec ? std::string() : folder.string();
}

}  // namespace

WebView::WebView(const Rect& frame) : View(frame) {}

WebView::~WebView() {
    timeout_.cancel();
}

void WebView::setEngineEnabled(bool enabled) { setWebEngineEnabled(enabled); }

void WebView::makeEngine() {
    if (engineTried_) return;
    engineTried_ = true;
    WebEngine* engine = sharedWebEngine();
    if (!engine) return;
    std::weak_ptr<WebView> weak = weakSelf();
    WebEnginePageEvents events;
    events.navigation = [weak](const std::string& url, int type, std::function<void(bool)> decide) {
        if (auto self = weak.lock()) self->engineNavigation(url, type, std::move(decide));
        else decide(false);
    };
    events.started = [weak](uint64_t serial, const std::string& url) {
        if (auto self = weak.lock()) self->engineStarted(serial, url);
    };
    events.finished = [weak](uint64_t serial, const std::string& url, std::string text) {
        if (auto self = weak.lock()) self->engineFinished(serial, url, std::move(text));
    };
    events.failed = [weak](uint64_t serial, int code, const std::string& message) {
        if (auto self = weak.lock()) self->engineFailed(serial, code, message);
    };
    events.snapshot = [weak](cairo_surface_t* surface) {
        auto self = weak.lock();
        if (!self) {
            cairo_surface_destroy(surface);
            return;
        }
        const float scale = Application::shared().device().scale;
        self->picture_ = Image::fromSurface(surface, scale > 0 ? scale : 1);
        self->setNeedsDisplay();
    };
    const float scale = Application::shared().device().scale > 0 ? Application::shared().device().scale : 1;
    const Size size = bounds().size;
    engine_ = engine->makePage(std::move(events), int(size.width * scale + 0.5f), int(size.height * scale + 0.5f),
                               scale);
}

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
    if (scriptEvaluator) return scriptEvaluator(*this, script);
    // A page that has not loaded yet has nothing to run the script in.
    if (!engine_ || loading_ || history_.empty()) return {};
    // The view lives until the answer or the bound, even when the loop lets it go meanwhile.
    auto keep = weakSelf().lock();
    auto answer = std::make_shared<std::optional<std::string>>();
    engine_->evaluate(script, [answer](std::string text) { *answer = std::move(text); });
    RunLoop::main().runUntil([&] { return answer->has_value(); }, kScriptWaitSeconds);
    return answer->value_or(std::string());
}

void WebView::stopLoading() {
    if (!loading_) return;
    if (engine_) engine_->stop();
    fail(loadId_, WebError{WebError::kCancelled, "cancelled"});
}

void WebView::startTimeout(uint64_t id) {
    timeout_.cancel();
    auto self = weakSelf().lock();
    if (!self) return;
    timeout_ = RunLoop::main().after(kPageTimeoutSeconds, self, [this, id] {
        if (id != loadId_ || !loading_) return;
        // What the engine holds for the page that never answered is let go.
        if (engine_) engine_->stop();
        fail(id, {WebError::kTimedOut, "the page did not answer in time"});
    });
}

void WebView::engineNavigation(const std::string& url, int type, std::function<void(bool)> decide) {
    // The delegate sees every address a page asks for first; a "no" stops it unseen.
    if (auto d = delegate_.lock(); d && !d->webViewShouldStartLoad(*this, url, WebNavigationType(type))) {
        decide(false);
        return;
    }
    if (!pageMayOpen(url, localFolder_)) {
        decide(false);
        return;
    }
    pageNavigationType_ = type;
    decide(true);
}

void WebView::engineStarted(uint64_t serial, const std::string& url) {
    if (serial <= engineSerial_) return;  // a load of ours, already under way here
    // The page went somewhere of its own accord (a link, a form, a script): a load like ours.
    if (loading_) fail(loadId_, {WebError::kCancelled, "replaced by the page"});
    engineSerial_ = serial;
    uint64_t id = ++loadId_;
    pending_ = Entry{url, false, {}};
    pendingMove_ = Move::Push;
    pageLoad_ = true;
    loading_ = true;
    startTimeout(id);
    if (auto d = delegate_.lock()) d->webViewDidStartLoad(*this);
}

void WebView::engineFinished(uint64_t serial, const std::string& url, std::string text) {
    if (serial != engineSerial_ || !loading_) return;
    if (pending_.isHtml) text = pending_.html;
    if (pageLoad_) {
        // Where the page's own navigation ended up is known now; a step through the history
        // moves in the list instead of adding to it.
        pageLoad_ = false;
        pending_.url = url;
        if (pageNavigationType_ == int(WebNavigationType::Reload)) pendingMove_ = Move::Stay;
        if (pageNavigationType_ == int(WebNavigationType::BackForward)) {
            if (index_ > 0 && history_[index_ - 1].url == url) pendingMove_ = Move::Back;
            else if (index_ + 1 < history_.size() && history_[index_ + 1].url == url) pendingMove_ = Move::Forward;
        }
        pageNavigationType_ = int(WebNavigationType::Other);
    }
    finish(loadId_, std::move(text));
}

void WebView::engineFailed(uint64_t serial, int code, const std::string& message) {
    if (serial != engineSerial_ || !loading_) return;
    fail(loadId_, {code, message});
}

void WebView::setFrame(const Rect& frame) {
    View::setFrame(frame);
    if (!engine_) return;
    const float scale = Application::shared().device().scale > 0 ? Application::shared().device().scale : 1;
    engine_->resize(int(bounds().size.width * scale + 0.5f), int(bounds().size.height * scale + 0.5f), scale);
}

void WebView::draw(GraphicsContext& context, const Rect&) {
    const Rect box = bounds();
    if (picture_) {
        context.drawImage(*picture_, box);
        return;
    }
    context.setFillColor(Color::whiteColor());
    context.fillRect(box);
    // Without the engine the page is shown as its address.
    if (!engine_ && !url_.empty() && url_ != "about:blank") {
        Rect line(box.origin.x + 8, box.origin.y + 8, std::max(0.0f, box.size.width - 16), 20);
        context.drawText(url_, line, Font::system(12), Color::white(0.4f));
    }
}

bool WebView::pagePointInside(Point p) const {
    return p.x >= 0 && p.y >= 0 && p.x <= bounds().size.width && p.y <= bounds().size.height;
}

bool WebView::scrollByWheel(Point point, float notches) {
    if (!engine_ || notches == 0 || !pagePointInside(point)) return false;
    const float scale = Application::shared().device().scale > 0 ? Application::shared().device().scale : 1;
    // A notch away from the person shows what is above, as over a list.
    engine_->scroll(point.x * scale, point.y * scale, 0, -notches * kWheelNotchPoints * scale);
    return true;
}

void WebView::touchesBegan(const TouchSet& touches) {
    if (!engine_ || touches.empty()) return View::touchesBegan(touches);
    touchStart_ = touchLast_ = touches.front().locationIn(this);
    dragging_ = false;
}

void WebView::touchesMoved(const TouchSet& touches) {
    if (!engine_ || touches.empty()) return View::touchesMoved(touches);
    Point p = touches.front().locationIn(this);
    // A finger that moved more than a little drags the page instead of tapping it.
    const float slop = 8;
    if (!dragging_ && std::abs(p.x - touchStart_.x) < slop && std::abs(p.y - touchStart_.y) < slop) return;
    dragging_ = true;
    const float scale = Application::shared().device().scale > 0 ? Application::shared().device().scale : 1;
    // The page follows the finger: content moves with it, so it scrolls the other way.
    engine_->scroll(p.x * scale, p.y * scale, (touchLast_.x - p.x) * scale, (touchLast_.y - p.y) * scale);
    touchLast_ = p;
}

void WebView::touchesEnded(const TouchSet& touches) {
    if (!engine_ || touches.empty()) return View::touchesEnded(touches);
    Point p = touches.front().locationIn(this);
    if (!dragging_ && pagePointInside(p)) {
        const float scale = Application::shared().device().scale > 0 ? Application::shared().device().scale : 1;
        takeFirstResponder(*this);
        engine_->click(p.x * scale, p.y * scale);
    }
    dragging_ = false;
}

void WebView::touchesCancelled(const TouchSet& touches) {
    if (!engine_) return View::touchesCancelled(touches);
    dragging_ = false;
}

bool WebView::insertText(const std::string& text) {
    if (!engine_) return false;
    marked_.clear();
    engine_->typeText(text);
    return true;
}

bool WebView::deleteBackward() {
    if (!engine_) return false;
    engine_->pressKey("BackSpace");
    return true;
}

bool WebView::replace(Range, const std::string& text) { return insertText(text); }

void WebView::returnKey() {
    if (engine_) engine_->pressKey("Return");
}

bool WebView::resignFirstResponder() {
    marked_.clear();
    dropFirstResponder(*this);
    return true;
}

const std::string& WebView::text() const {
    // The page keeps its own text; the caret keys have nothing here to move over.
    static const std::string empty;
    return empty;
}

void WebView::begin(Entry entry, WebNavigationType type, Move move) {
    // The delegate sees every address, also one a page asked for, before anything happens.
    if (auto d = delegate_.lock(); d && !d->webViewShouldStartLoad(*this, entry.url, type)) return;
    makeEngine();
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
    pageLoad_ = false;
    auto post = [this, id](std::function<void(WebView&)> step) {
        RunLoop::main().post([weak = weakSelf(), id, step = std::move(step)] {
            auto self = weak.lock();
            if (self && id == self->loadId_ && self->loading_) step(*self);
        });
    };
    std::string scheme = lowerScheme(pending_.url);
    if (engine_) {
        // The engine loads the page itself; what fails before it is reported as without it.
        auto load = [this, id](bool html) {
            startTimeout(id);
            // The engine keeps a page from the disk in the folder it was loaded from.
            localFolder_ = lowerScheme(pending_.url) == "file" ? realFolderOf(pending_.url) : std::string();
            engineSerial_ = html ? engine_->loadHtml(pending_.html, pending_.url == "about:blank" ? "" : pending_.url)
                                 : engine_->load(pending_.url);
        };
        if (pending_.isHtml) return load(true);
        if (scheme == "about" || scheme == "http" || scheme == "https") return load(false);
        if (scheme == "file") {
            std::string path = filePathFromUrl(pending_.url);
            if (path.empty()) {
                post([id](WebView& v) { v.fail(id, {WebError::kBadUrl, "bad file address"}); });
            } else if (!readTextFile(path, kMaxPageBytes)) {
                post([id](WebView& v) { v.fail(id, {WebError::kFileDoesNotExist, "file not readable"}); });
            } else {
                load(false);
            }
            return;
        }
        post([id](WebView& v) { v.fail(id, {WebError::kUnsupportedUrl, "unsupported address"}); });
        return;
    }
    if (pending_.isHtml) {
        post([html = pending_.html, id](WebView& v) { v.finish(id, html); });
        return;
    }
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
    timeout_.cancel();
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
    timeout_.cancel();
    if (auto d = delegate_.lock()) d->webViewDidFailLoad(*this, error);
}

}  // namespace kit
