// The WebKitGTK side of kit's web view, built as a module that is loaded when the first web view
// is made: off-screen pages, their pictures, their events and the safety settings of every page.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <malloc.h>
#include <sys/eventfd.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "kit/ui/containers/web_engine.h"
#include "kit/webkit/local_pages.h"

namespace kit {
namespace {

// Error codes as kit::WebError names them (the engine links nothing of kit).
constexpr int kCancelled = -999;
constexpr int kUnsupportedUrl = -1002;
constexpr int kCannotConnect = -1004;
constexpr int kFileDoesNotExist = -1100;
constexpr int kResourceTooLarge = -1103;
// Same limit as kit::WebView::kMaxPageBytes.
constexpr int64_t kMaxPageBytes = int64_t{8} << 20;
// Navigation types in kit::WebNavigationType's order.
constexpr int kLinkClicked = 0, kFormSubmitted = 1, kBackForward = 2, kReload = 3, kFormResubmitted = 4,
              kOther = 5;
// Pictures follow the page's drawing at most this often.
constexpr unsigned kSnapshotDelayMs = 30;
// With the last page gone, how often to look whether the engine's processes have ended.
constexpr unsigned kReapCheckMs = 250;

// Serves GLib's default main context from kit's run loop: a helper thread waits on the
// context's descriptors and posts a turn to the loop, which dispatches what is ready on the main
// thread. WebKit's callbacks so arrive in order with timers and touches, and nothing spins.
class GlibPump {
public:
    explicit GlibPump(std::function<void(std::function<void()>)> post) : post_(std::move(post)) {
        context_ = g_main_context_default();
        wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    }
    ~GlibPump() {
        stop();
        if (wake_ >= 0) close(wake_);
    }

    void start() {
        if (running_) return;
        // Owned by the main thread, so that sources added elsewhere wake our poll.
        owned_ = g_main_context_acquire(context_);
        running_ = true;
        turnPosted_ = false;
        {
            std::lock_guard lock(mutex_);
            quit_ = false;
        }
        thread_ = std::thread([this] { waitLoop(); });
        kick();
    }

    void stop() {
        if (!running_) return;
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        signalWake();
        cv_.notify_all();
        thread_.join();
        running_ = false;
        ++generation_;
        if (owned_) g_main_context_release(context_);
        owned_ = false;
    }

    // Something was asked of GLib on the main thread: serve it soon.
    void kick() {
        if (!running_ || turnPosted_) return;
        turnPosted_ = true;
        uint64_t gen = generation_;
        post_([this, gen] {
            if (gen != generation_) return;
            turnPosted_ = false;
            turn();
        });
    }

    bool running() const { return running_; }

    // Asked before each turn: true ends the serving (once nothing is left for GLib to do).
    std::function<bool()> finished;

private:
    void turn() {
        if (!running_) return;
        if (finished && finished()) {
            stop();
            return;
        }
        // What is ready now, bounded so that kit's own work is not starved.
        bool more = false;
        for (int i = 0; i < 64; ++i) {
            if (!g_main_context_iteration(context_, FALSE)) break;
            if (i == 63) more = true;
        }
        if (!running_) return;
        // What was just dispatched may have been the end (the last helper process reaped): no
        // descriptor would wake the pump to find that out later.
        if (!more && finished && finished()) {
            stop();
            return;
        }
        gint priority = 0;
        bool ready = g_main_context_prepare(context_, &priority);
        std::vector<GPollFD> fds(16);
        gint timeout = -1;
        for (;;) {
            int n = g_main_context_query(context_, priority, &timeout, fds.data(), int(fds.size()));
            if (n <= int(fds.size())) {
                fds.resize(n);
                break;
            }
            fds.resize(n);
        }
        // Only the descriptors and time-out were wanted; the next iteration prepares afresh.
        g_main_context_check(context_, priority, fds.data(), int(fds.size()));
        if (more || ready || timeout == 0) {
            kick();
            return;
        }
        {
            std::lock_guard lock(mutex_);
            request_ = fds;
            timeout_ = timeout;
            ++requestSerial_;
        }
        signalWake();
        cv_.notify_all();
    }

    void signalWake() {
        uint64_t one = 1;
        if (wake_ >= 0) (void)!write(wake_, &one, sizeof one);
    }

    void waitLoop() {
        uint64_t served = 0;
        std::vector<pollfd> fds;
        int timeout = -1;
        bool have = false;
        for (;;) {
            if (!have) {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [&] { return quit_ || requestSerial_ != served; });
                if (quit_) return;
                served = requestSerial_;
                fds.clear();
                for (const GPollFD& f : request_) fds.push_back({f.fd, short(f.events), 0});
                fds.push_back({wake_, POLLIN, 0});
                timeout = timeout_;
                have = true;
            }
            for (auto& f : fds) f.revents = 0;
            int r = poll(fds.data(), fds.size(), timeout);
            if (r < 0 && errno == EINTR) continue;
            bool woken = fds.back().revents != 0;
            if (woken) {
                uint64_t count;
                while (read(wake_, &count, sizeof count) > 0) {
                }
            }
            {
                std::lock_guard lock(mutex_);
                if (quit_) return;
                // A newer request replaced this one: wait on that instead.
                if (requestSerial_ != served) {
                    have = false;
                    continue;
                }
            }
            // Woken for nothing new: keep waiting on the same descriptors.
            if (woken && r == 1) continue;
            have = false;
            post_([this, gen = generation_.load()] {
                if (gen != generation_) return;
                kick();
            });
        }
    }

    std::function<void(std::function<void()>)> post_;
    GMainContext* context_ = nullptr;
    bool owned_ = false;
    bool running_ = false;
    bool turnPosted_ = false;
    std::atomic<uint64_t> generation_{0};
    int wake_ = -1;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool quit_ = false;
    std::vector<GPollFD> request_;
    int timeout_ = -1;
    uint64_t requestSerial_ = 0;
};

class Engine;

int navigationType(WebKitNavigationType type) {
    switch (type) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED: return kLinkClicked;
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED: return kFormSubmitted;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD: return kBackForward;
    case WEBKIT_NAVIGATION_TYPE_RELOAD: return kReload;
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED: return kFormResubmitted;
    default: return kOther;
    }
}

// Event times in milliseconds, as the display's own events carry them: WebKit orders and
// coalesces input by them, and drops events that all claim the same moment.
guint32 eventTime() { return guint32(g_get_monotonic_time() / 1000); }

// Where a page may go by itself. A page from the disk stays in the program's scheme (whose
// handler keeps it in its folder); no page goes to a "file:" address.
bool allowedScheme(const char* uri, bool localPage) {
    if (!uri) return false;
    if (g_ascii_strncasecmp(uri, "about:", 6) == 0) return true;
    if (localPage) return isLocalPageUrl(uri);
    return g_ascii_strncasecmp(uri, "http:", 5) == 0 || g_ascii_strncasecmp(uri, "https:", 6) == 0;
}

// The Page a web view belongs to, kept on the view for the local scheme's handler.
constexpr const char* kPageKey = "kovra-page";

// A page: a WebKitWebView in an off-screen window of its own.
class Page final : public WebEnginePage {
public:
    Page(Engine& engine, WebEnginePageEvents events, int width, int height, double scale);
    ~Page() override;

    uint64_t load(const std::string& url) override;
    uint64_t loadHtml(const std::string& html, const std::string& baseUrl) override;
    void stop() override;
    void resize(int width, int height, double scale) override;
    void evaluate(const std::string& script, std::function<void(std::string)> done) override;
    void click(double x, double y) override;
    void scroll(double x, double y, double dx, double dy) override;
    void typeText(const std::string& text) override;
    void pressKey(const std::string& keyName) override;

    // The folder of the local page shown, if it is one.
    const LocalFolder* localFolder() const { return local_ ? &*local_ : nullptr; }

private:
    // An address of the engine's as the owner knows it ("file:" for a local page).
    std::string ownerUrl(const char* uri) const {
        if (!uri) return {};
        return local_ ? ownerAddress(*local_, uri) : std::string(uri);
    }
    // Kept apart from the page so that answers arriving after it is gone find it marked dead.
    struct Token {
        Page* page;
    };
    void emit(std::function<void(Page&)> fn);
    void scheduleSnapshot();
    void takeSnapshot();
    void sendKey(guint keyval, const std::string& text);
    GdkDevice* pointer() const;

    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer);
    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent, gpointer);
    static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer);
    static GtkWidget* onCreate(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }
    static gboolean onPermission(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
        webkit_permission_request_deny(request);
        return TRUE;
    }
    static gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog*, gpointer) { return TRUE; }
    static gboolean onFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer) {
        webkit_file_chooser_request_cancel(request);
        return TRUE;
    }
    static gboolean onContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) {
        return TRUE;
    }
    static void onProcessGone(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer);
    void blank();
    // A load of ours is about to start or was just asked for: one not yet started is set aside.
    void setAsideUnstartedLoad();
    // After webkit_web_view_load_*: the engine's own spelling of the address it now loads.
    void noteStartingUri(const std::string& asked);
    static gboolean onDamage(GtkWidget*, GdkEvent*, gpointer);
    static void onMainResourceData(GObject*, GAsyncResult*, gpointer);

    Engine& engine_;
    WebEnginePageEvents events_;
    std::shared_ptr<Token> token_;
    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    GCancellable* cancellable_ = nullptr;
    double scale_ = 1;
    uint64_t serial_ = 0;        // the last serial handed out
    uint64_t activeSerial_ = 0;  // the load the engine is doing now
    bool ownNavigationPending_ = false;
    bool awaitingStart_ = false;
    bool tooLarge_ = false;
    bool blankPending_ = false;  // a load of our own that the owner never hears of
    // Loads of ours stopped or replaced before the engine said they started, oldest first: the
    // engine may still report their start and end, which are neither the next load of ours
    // nor the page going somewhere of its own accord. The owner hears nothing of them.
    std::string startingUri_;  // the load of ours awaiting its start
    std::vector<std::string> unstartedUris_;
    bool settingAside_ = false;  // the load the engine is doing now is one set aside
    // The engine said a load started and has not said it ended: a failure now is that load's,
    // not one of a load of ours still awaiting its start.
    bool engineLoadActive_ = false;
    guint snapshotTimer_ = 0;
    bool snapshotInFlight_ = false;
    bool snapshotAgain_ = false;
    std::optional<LocalFolder> local_;
};

class Engine final : public WebEngine {
public:
    explicit Engine(const WebEngineHost& host) : host_(host), pump_(host.post) {
        // With the last page gone, GLib is served until WebKit's processes have ended (and been
        // reaped), then no more.
        pump_.finished = [this] {
            if (pages_ != 0) return false;
            if (helperProcessCount() != 0) {
                // GLib reaps them on its own worker thread, which wakes nothing here: look
                // again every so often until they are gone.
                if (!reapCheck_)
                    reapCheck_ = g_timeout_add(kReapCheckMs, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; },
                                               nullptr);
                return false;
            }
            if (reapCheck_) g_source_remove(reapCheck_);
            reapCheck_ = 0;
            // What GTK and WebKit let go of with the pages goes back to the system now, not
            // when the program's own allocations next shrink the heap's top.
            malloc_trim(0);
            return true;
        };
    }
    // Only at the program's end: the helper thread stops; GTK is left to the process's exit.
    ~Engine() override { pump_.stop(); }

    std::unique_ptr<WebEnginePage> makePage(WebEnginePageEvents events, int width, int height,
                                            double scale) override {
        if (pages_ == 0) pump_.start();
        ++pages_;
        // A page again: no more looking for the last ones' processes.
        if (reapCheck_) g_source_remove(reapCheck_);
        reapCheck_ = 0;
        return std::make_unique<Page>(*this, std::move(events), width, height, scale);
    }

    int pageCount() const override { return pages_; }
    bool serving() const override { return pump_.running(); }

    int helperProcessCount() const override {
        // Children of this process that are WebKit's own.
        int count = 0;
        const pid_t self = getpid();
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
            std::ifstream stat(entry.path() / "stat");
            std::string line;
            if (!std::getline(stat, line)) continue;
            auto open = line.find('('), close = line.rfind(')');
            if (open == std::string::npos || close == std::string::npos) continue;
            std::string name = line.substr(open + 1, close - open - 1);
            char state = 0;
            int ppid = 0;
            if (std::sscanf(line.c_str() + close + 1, " %c %d", &state, &ppid) != 2) continue;
            if (ppid == self && name.rfind("WebKit", 0) == 0) ++count;
        }
        return count;
    }

    WebKitWebContext* context() {
        if (!context_) {
            // Nothing of the pages is kept on disk: no cache, cookies or storage files.
            context_ = webkit_web_context_new_ephemeral();
            webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
            // Pages from the disk come through a scheme of our own, never as "file:" pages.
            webkit_web_context_register_uri_scheme(
                context_, kLocalPageScheme,
                +[](WebKitURISchemeRequest* request, gpointer) {
                    WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
                    auto* page = view ? static_cast<Page*>(g_object_get_data(G_OBJECT(view), kPageKey)) : nullptr;
                    serveLocalRequest(request, page ? page->localFolder() : nullptr);
                },
                nullptr, nullptr);
            g_signal_connect(context_, "download-started", G_CALLBACK(+[](WebKitWebContext*, WebKitDownload* d, gpointer) {
                                 webkit_download_cancel(d);
                             }), nullptr);
        }
        return context_;
    }

    void pageGone() {
        if (--pages_ > 0) return;
        // The last page: the network process goes with the context, the web processes went
        // with their views.
        if (context_) {
            g_object_unref(context_);
            context_ = nullptr;
        }
        pump_.kick();
    }

    void post(std::function<void()> fn) { host_.post(std::move(fn)); }
    void kick() { pump_.kick(); }

private:
    WebEngineHost host_;
    GlibPump pump_;
    WebKitWebContext* context_ = nullptr;
    int pages_ = 0;
    guint reapCheck_ = 0;
};

Page::Page(Engine& engine, WebEnginePageEvents events, int width, int height, double scale)
    : engine_(engine), events_(std::move(events)), token_(std::make_shared<Token>(Token{this})) {
    cancellable_ = g_cancellable_new();
    WebKitSettings* settings = webkit_settings_new();
    // A file page reads nothing but what it links: no file-to-file or universal access.
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_top_navigation_to_data_urls(settings, FALSE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_allow_modal_dialogs(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_enable_media_stream(settings, FALSE);
    webkit_settings_set_enable_webrtc(settings, FALSE);
    webkit_settings_set_enable_page_cache(settings, FALSE);
    webkit_settings_set_enable_write_console_messages_to_stdout(settings, FALSE);
    // Drawn in software: the picture is read back, and no GL context is needed on the display.
    webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", engine_.context(), "settings",
                                         settings, nullptr));
    g_object_unref(settings);
    g_object_ref_sink(view_);
    g_object_set_data(G_OBJECT(view_), kPageKey, this);

    g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecidePolicy), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(onLoadChanged), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(onLoadFailed), this);
    g_signal_connect(view_, "create", G_CALLBACK(onCreate), this);
    g_signal_connect(view_, "permission-request", G_CALLBACK(onPermission), this);
    g_signal_connect(view_, "script-dialog", G_CALLBACK(onScriptDialog), this);
    g_signal_connect(view_, "run-file-chooser", G_CALLBACK(onFileChooser), this);
    g_signal_connect(view_, "context-menu", G_CALLBACK(onContextMenu), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(onProcessGone), this);

    window_ = gtk_offscreen_window_new();
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    g_signal_connect(window_, "damage-event", G_CALLBACK(onDamage), this);
    resize(width, height, scale);
    gtk_widget_show_all(window_);
    engine_.kick();
}

Page::~Page() {
    token_->page = nullptr;
    g_object_set_data(G_OBJECT(view_), kPageKey, nullptr);
    g_cancellable_cancel(cancellable_);
    g_object_unref(cancellable_);
    if (snapshotTimer_) g_source_remove(snapshotTimer_);
    g_signal_handlers_disconnect_by_data(view_, this);
    g_signal_handlers_disconnect_by_data(window_, this);
    webkit_web_view_stop_loading(view_);
    // The window holds the view: destroying it ends the view and its web process.
    gtk_widget_destroy(window_);
    g_object_unref(view_);
    engine_.pageGone();
}

void Page::emit(std::function<void(Page&)> fn) {
    std::weak_ptr<Token> weak = token_;
    engine_.post([weak, fn = std::move(fn)] {
        auto token = weak.lock();
        if (token && token->page) fn(*token->page);
    });
}

void Page::setAsideUnstartedLoad() {
    if (awaitingStart_) unstartedUris_.push_back(startingUri_);
    awaitingStart_ = false;
}

void Page::noteStartingUri(const std::string& asked) {
    const char* uri = webkit_web_view_get_uri(view_);
    startingUri_ = uri ? uri : asked;
}

uint64_t Page::load(const std::string& url) {
    setAsideUnstartedLoad();
    ownNavigationPending_ = true;
    awaitingStart_ = true;
    tooLarge_ = false;
    local_.reset();
    if (g_ascii_strncasecmp(url.c_str(), "file:", 5) == 0) {
        // Served from its folder through our scheme; a folder that cannot be found serves nothing.
        auto local = localAddress(url);
        if (local) local_ = local->folder;
        const std::string address = local ? local->engineUrl : std::string(kLocalPageScheme) + "://page/";
        webkit_web_view_load_uri(view_, address.c_str());
        noteStartingUri(address);
    } else {
        webkit_web_view_load_uri(view_, url.c_str());
        noteStartingUri(url);
    }
    engine_.kick();
    return ++serial_;
}

uint64_t Page::loadHtml(const std::string& html, const std::string& baseUrl) {
    setAsideUnstartedLoad();
    ownNavigationPending_ = true;
    awaitingStart_ = true;
    tooLarge_ = false;
    local_.reset();
    std::string base = baseUrl;
    if (g_ascii_strncasecmp(base.c_str(), "file:", 5) == 0) {
        auto local = localAddress(base);
        if (local) local_ = local->folder;
        base = local ? local->engineUrl : std::string();
    }
    webkit_web_view_load_html(view_, html.c_str(), base.empty() ? nullptr : base.c_str());
    noteStartingUri(base.empty() ? "about:blank" : base);
    engine_.kick();
    return ++serial_;
}

void Page::blank() {
    blankPending_ = true;
    ownNavigationPending_ = true;
    webkit_web_view_load_html(view_, "", nullptr);
    engine_.kick();
}

void Page::stop() {
    ownNavigationPending_ = false;
    setAsideUnstartedLoad();
    webkit_web_view_stop_loading(view_);
    engine_.kick();
}

void Page::resize(int width, int height, double scale) {
    scale_ = scale > 0 ? scale : 1;
    width = std::max(width, 1);
    height = std::max(height, 1);
    gtk_widget_set_size_request(GTK_WIDGET(view_), width, height);
    gtk_window_resize(GTK_WINDOW(window_), width, height);
    // The page lays out in points; each point is `scale` pixels of the picture.
    webkit_web_view_set_zoom_level(view_, scale_);
    scheduleSnapshot();
    engine_.kick();
}

struct Evaluation {
    std::function<void(std::string)> done;
    std::weak_ptr<void> token;
};

void Page::evaluate(const std::string& script, std::function<void(std::string)> done) {
    auto* e = new Evaluation{std::move(done), token_};
    webkit_web_view_evaluate_javascript(
        view_, script.c_str(), gssize(script.size()), nullptr, nullptr, cancellable_,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Evaluation> e(static_cast<Evaluation*>(data));
            GError* error = nullptr;
            JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
            std::string text;
            if (value) {
                if (!jsc_value_is_undefined(value) && !jsc_value_is_null(value)) {
                    char* s = jsc_value_to_string(value);
                    if (s) text = s;
                    g_free(s);
                }
                g_object_unref(value);
            }
            if (error) g_error_free(error);
            auto token = std::static_pointer_cast<Token>(e->token.lock());
            if (!token || !token->page) return;
            token->page->emit([done = std::move(e->done), text = std::move(text)](Page&) { done(text); });
            token->page->scheduleSnapshot();
        },
        e);
    engine_.kick();
}

GdkDevice* Page::pointer() const {
    GdkDisplay* display = gtk_widget_get_display(window_);
    GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
    return seat ? gdk_seat_get_pointer(seat) : nullptr;
}

void Page::click(double x, double y) {
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(view_));
    if (!window) return;
    for (GdkEventType type : {GDK_MOTION_NOTIFY, GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        if (type == GDK_MOTION_NOTIFY) {
            event->motion.window = GDK_WINDOW(g_object_ref(window));
            event->motion.send_event = TRUE;
            event->motion.time = eventTime();
            event->motion.x = x;
            event->motion.y = y;
            event->motion.x_root = x;
            event->motion.y_root = y;
        } else {
            event->button.window = GDK_WINDOW(g_object_ref(window));
            event->button.send_event = TRUE;
            event->button.time = eventTime();
            event->button.x = x;
            event->button.y = y;
            event->button.x_root = x;
            event->button.y_root = y;
            event->button.button = 1;
            event->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
        }
        if (GdkDevice* device = pointer()) gdk_event_set_device(event, device);
        gtk_widget_event(GTK_WIDGET(view_), event);
        gdk_event_free(event);
    }
    scheduleSnapshot();
    engine_.kick();
}

void Page::scroll(double x, double y, double dx, double dy) {
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(view_));
    if (!window) return;
    GdkEvent* event = gdk_event_new(GDK_SCROLL);
    event->scroll.window = GDK_WINDOW(g_object_ref(window));
    event->scroll.send_event = TRUE;
    event->scroll.time = eventTime();
    event->scroll.x = x;
    event->scroll.y = y;
    event->scroll.x_root = x;
    event->scroll.y_root = y;
    event->scroll.direction = GDK_SCROLL_SMOOTH;
    // WebKit moves a line step (40 pixels of the page) per unit of a smooth scroll.
    const double unit = 40 * scale_;
    event->scroll.delta_x = dx / unit;
    event->scroll.delta_y = dy / unit;
    if (GdkDevice* device = pointer()) gdk_event_set_device(event, device);
    gtk_widget_event(GTK_WIDGET(view_), event);
    gdk_event_free(event);
    scheduleSnapshot();
    engine_.kick();
}

void Page::sendKey(guint keyval, const std::string& text) {
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(view_));
    if (!window) return;
    GdkDisplay* display = gtk_widget_get_display(window_);
    GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* keyboard = seat ? gdk_seat_get_keyboard(seat) : nullptr;
    guint16 keycode = 0;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    if (display && gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count) &&
        count > 0)
        keycode = guint16(keys[0].keycode);
    g_free(keys);
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->key.window = GDK_WINDOW(g_object_ref(window));
        event->key.send_event = TRUE;
        event->key.time = eventTime();
        event->key.keyval = keyval;
        event->key.hardware_keycode = keycode;
        event->key.string = g_strdup(text.c_str());
        event->key.length = gint(text.size());
        if (keyboard) gdk_event_set_device(event, keyboard);
        gtk_widget_event(GTK_WIDGET(view_), event);
        gdk_event_free(event);
    }
}

void Page::typeText(const std::string& text) {
    const char* p = text.c_str();
    const char* end = p + text.size();
    if (!g_utf8_validate(p, gssize(text.size()), nullptr)) return;
    while (p < end) {
        gunichar c = g_utf8_get_char(p);
        const char* next = g_utf8_next_char(p);
        sendKey(gdk_unicode_to_keyval(c), std::string(p, next));
        p = next;
    }
    scheduleSnapshot();
    engine_.kick();
}

void Page::pressKey(const std::string& keyName) {
    guint keyval = gdk_keyval_from_name(keyName.c_str());
    if (keyval == GDK_KEY_VoidSymbol || keyval == 0) return;
    sendKey(keyval, keyName == "Return" ? "\r" : "");
    scheduleSnapshot();
    engine_.kick();
}

void Page::scheduleSnapshot() {
    if (snapshotInFlight_) {
        snapshotAgain_ = true;
        return;
    }
    if (snapshotTimer_) return;
    snapshotTimer_ = g_timeout_add(kSnapshotDelayMs, [](gpointer data) -> gboolean {
        auto* page = static_cast<Page*>(data);
        page->snapshotTimer_ = 0;
        page->takeSnapshot();
        return G_SOURCE_REMOVE;
    }, this);
}

void Page::takeSnapshot() {
    snapshotInFlight_ = true;
    snapshotAgain_ = false;
    auto* weak = new std::weak_ptr<Token>(token_);
    webkit_web_view_get_snapshot(
        view_, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, cancellable_,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<std::weak_ptr<Token>> weak(static_cast<std::weak_ptr<Token>*>(data));
            GError* error = nullptr;
            cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
            if (error) g_error_free(error);
            auto token = weak->lock();
            if (!token || !token->page) {
                if (surface) cairo_surface_destroy(surface);
                return;
            }
            Page& page = *token->page;
            page.snapshotInFlight_ = false;
            if (surface && cairo_surface_get_type(surface) == CAIRO_SURFACE_TYPE_IMAGE &&
                cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
                // A plain ARGB32 copy of our own: what the owner's pictures take.
                int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
                cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
                cairo_t* cr = cairo_create(copy);
                cairo_set_source_surface(cr, surface, 0, 0);
                cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
                cairo_paint(cr);
                cairo_destroy(cr);
                cairo_surface_flush(copy);
                // Let go with the news when the page is gone before it arrives.
                std::shared_ptr<cairo_surface_t> held(copy, cairo_surface_destroy);
                page.emit([held](Page& p) {
                    if (auto f = p.events_.snapshot) f(cairo_surface_reference(held.get()));
                });
            }
            if (surface) cairo_surface_destroy(surface);
            if (page.snapshotAgain_) page.scheduleSnapshot();
        },
        weak);
}

gboolean Page::onDamage(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<Page*>(data)->scheduleSnapshot();
    return FALSE;
}

gboolean Page::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                              gpointer data) {
    auto* page = static_cast<Page*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        // No window is ever opened by a page.
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        if (!webkit_response_policy_decision_is_mime_type_supported(response)) {
            // Never a download to disk.
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        if (webkit_response_policy_decision_is_main_frame_main_resource(response)) {
            WebKitURIResponse* r = webkit_response_policy_decision_get_response(response);
            if (r && int64_t(webkit_uri_response_get_content_length(r)) > kMaxPageBytes) {
                page->tooLarge_ = true;
                webkit_policy_decision_ignore(decision);
                return TRUE;
            }
        }
        webkit_policy_decision_use(decision);
        return TRUE;
    }
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    if (uri && !webkit_navigation_action_is_redirect(action) &&
        std::find(page->unstartedUris_.begin(), page->unstartedUris_.end(), uri) != page->unstartedUris_.end() &&
        !(page->ownNavigationPending_ && page->startingUri_ == uri)) {
        // A load of ours set aside before it started asks late: it goes no further, and the
        // owner's next load still has its own decision to come.
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (page->ownNavigationPending_ && !webkit_navigation_action_is_redirect(action)) {
        // The load the owner asked for, already let through on its side.
        page->ownNavigationPending_ = false;
        webkit_policy_decision_use(decision);
        return TRUE;
    }
    if (!uri) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    // The owner decides, on its loop; WebKit waits for the answer.
    std::string url = page->ownerUrl(uri);
    std::string engineUrl = uri;
    const bool localPage = page->local_.has_value();
    int navType = navigationType(webkit_navigation_action_get_navigation_type(action));
    // Answered once: an answer never given (the page went first) refuses the load.
    struct Pending {
        explicit Pending(WebKitPolicyDecision* d) : decision(WEBKIT_POLICY_DECISION(g_object_ref(d))) {}
        Pending(const Pending&) = delete;
        Pending& operator=(const Pending&) = delete;
        WebKitPolicyDecision* decision;
        bool answered = false;
        ~Pending() {
            if (!answered) webkit_policy_decision_ignore(decision);
            g_object_unref(decision);
        }
    };
    auto pending = std::make_shared<Pending>(decision);
    Engine* engine = &page->engine_;
    page->emit([url, engineUrl, localPage, navType, pending, engine](Page& p) {
        if (!p.events_.navigation) {
            pending->answered = true;
            webkit_policy_decision_ignore(pending->decision);
            return;
        }
        std::weak_ptr<Token> weak = p.token_;
        // A copy: the owner may let the page go while it decides.
        auto ask = p.events_.navigation;
        ask(url, navType, [pending, engine, weak, engineUrl, localPage](bool yes) {
            if (pending->answered) return;
            pending->answered = true;
            auto token = weak.lock();
            bool alive = token && token->page;
            if (yes && alive && allowedScheme(engineUrl.c_str(), localPage))
                webkit_policy_decision_use(pending->decision);
            else webkit_policy_decision_ignore(pending->decision);
            if (alive) engine->kick();
        });
    });
    return TRUE;
}

void Page::onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
    auto* page = static_cast<Page*>(data);
    if (event == WEBKIT_LOAD_STARTED) {
        page->engineLoadActive_ = true;
        if (page->blankPending_) {
            // Serial 0 belongs to no load of the owner's: it hears nothing of this one.
            page->ownNavigationPending_ = false;
            page->blankPending_ = false;
            page->activeSerial_ = 0;
            return;
        }
        const char* started = webkit_web_view_get_uri(view);
        const std::string startedUri = started ? started : "";
        auto aside = std::find(page->unstartedUris_.begin(), page->unstartedUris_.end(), startedUri);
        page->settingAside_ = false;
        if (aside != page->unstartedUris_.end() && !(page->awaitingStart_ && startedUri == page->startingUri_)) {
            // The late start of a load set aside; those set aside before it will not start now.
            page->unstartedUris_.erase(page->unstartedUris_.begin(), aside + 1);
            page->settingAside_ = true;
            page->activeSerial_ = 0;
            return;
        }
        // Whatever it was, the owner's own navigation has been decided by now (one set aside
        // above is no news of the owner's next).
        page->ownNavigationPending_ = false;
        // Starts come in the order the loads were asked for: none set aside is still to come.
        page->unstartedUris_.clear();
        if (page->awaitingStart_) {
            page->awaitingStart_ = false;
            page->activeSerial_ = page->serial_;
        } else {
            page->activeSerial_ = ++page->serial_;
            page->tooLarge_ = false;
        }
        const char* uri = webkit_web_view_get_uri(view);
        page->emit([serial = page->activeSerial_, url = page->ownerUrl(uri)](Page& p) {
            if (auto f = p.events_.started) f(serial, url);
        });
        return;
    }
    if (event != WEBKIT_LOAD_FINISHED) return;
    page->engineLoadActive_ = false;
    page->settingAside_ = false;
    page->scheduleSnapshot();
    // The main resource's bytes go with the news; a failed load was already reported.
    WebKitWebResource* resource = webkit_web_view_get_main_resource(view);
    struct Fetch {
        std::weak_ptr<Token> token;
        uint64_t serial;
        std::string url;
    };
    const char* uri = webkit_web_view_get_uri(view);
    auto* fetch = new Fetch{page->token_, page->activeSerial_, page->ownerUrl(uri)};
    if (!resource) {
        std::unique_ptr<Fetch> f(fetch);
        page->emit([serial = f->serial, url = f->url](Page& p) {
            if (auto f = p.events_.finished) f(serial, url, {});
        });
        return;
    }
    webkit_web_resource_get_data(
        resource, page->cancellable_,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Fetch> f(static_cast<Fetch*>(data));
            gsize length = 0;
            GError* error = nullptr;
            guchar* bytes = webkit_web_resource_get_data_finish(WEBKIT_WEB_RESOURCE(source), result, &length, &error);
            std::string text;
            const bool tooLarge = int64_t(length) > kMaxPageBytes;
            if (bytes && !tooLarge) text.assign(reinterpret_cast<char*>(bytes), length);
            g_free(bytes);
            if (error) g_error_free(error);
            auto token = f->token.lock();
            if (!token || !token->page) return;
            if (tooLarge) {
                // Only known once decoded (a compressed answer says little of its size): refused
                // all the same, and not left on show.
                token->page->blank();
                token->page->emit([serial = f->serial](Page& p) {
                    if (auto f = p.events_.failed) f(serial, kResourceTooLarge, "page too large");
                });
                return;
            }
            token->page->emit([serial = f->serial, url = f->url, text = std::move(text)](Page& p) mutable {
                if (auto f = p.events_.finished) f(serial, url, std::move(text));
            });
        },
        fetch);
}

gboolean Page::onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer data) {
    auto* page = static_cast<Page*>(data);
    int code = kCannotConnect;
    if (error && error->domain == WEBKIT_NETWORK_ERROR) {
        if (error->code == WEBKIT_NETWORK_ERROR_CANCELLED) code = kCancelled;
        else if (error->code == WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST) code = kFileDoesNotExist;
        else if (error->code == WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL) code = kUnsupportedUrl;
    } else if (error && error->domain == WEBKIT_POLICY_ERROR) {
        code = page->tooLarge_ ? kResourceTooLarge : kUnsupportedUrl;
        if (error->code == WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI) code = kUnsupportedUrl;
    }
    if (page->tooLarge_) code = kResourceTooLarge;
    std::string message = error && error->message ? error->message : "load failed";
    if (page->settingAside_) {
        // The end of a load set aside: the owner's next load may still be awaiting its start.
        page->settingAside_ = false;
        return TRUE;
    }
    // A stopped load's failure may come after the owner's next load was asked for.
    if (!page->engineLoadActive_) page->awaitingStart_ = false;
    page->emit([serial = page->activeSerial_, code, message](Page& p) {
        if (auto f = p.events_.failed) f(serial, code, message);
    });
    // No error page of the engine's own: the owner hears of the failure instead.
    return TRUE;
}

void Page::onProcessGone(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer data) {
    auto* page = static_cast<Page*>(data);
    page->emit([serial = page->activeSerial_](Page& p) {
        if (auto f = p.events_.failed) f(serial, kCannotConnect, "the page's process ended");
    });
}

}  // namespace
}  // namespace kit

extern "C" __attribute__((visibility("default"))) kit::WebEngine* kovra_make_web_engine(const kit::WebEngineHost* host,
                                                                                        std::string* error) {
    if (!host || !host->post) {
        if (error) *error = "no host";
        return nullptr;
    }
    // The program's number formats stay as they are: GTK must not set the locale.
    gtk_disable_setlocale();
    if (!gtk_init_check(nullptr, nullptr)) {
        if (error) *error = "no display for GTK";
        return nullptr;
    }
    return new kit::Engine(*host);
}
