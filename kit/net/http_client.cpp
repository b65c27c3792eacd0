#include "kit/net/http_client.h"

#include <curl/curl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstring>
#include <future>
#include <mutex>
#include <string_view>

#include "kit/net/curl_library.h"
#include "kit/runloop/named_thread.h"

namespace kit {

namespace {

// Called only where a handle exists, so the library is loaded.
const CurlLibrary& curl() { return *curlLibrary(); }

std::mutex& trustedCertificateMutex() {
    static std::mutex m;
    return m;
}

std::optional<std::string>& trustedCertificatePath() {
    static std::optional<std::string> path;
    return path;
}

// A URL whose host is this machine: only such peers may present the trusted certificate.
bool isLoopbackUrl(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return false;
    const std::string_view rest = std::string_view(url).substr(scheme + 3);
    for (std::string_view host : {"127.0.0.1", "localhost", "[::1]"}) {
        if (rest.substr(0, host.size()) != host) continue;
        const std::string_view after = rest.substr(host.size());
        if (after.empty() || after[0] == ':' || after[0] == '/' || after[0] == '?') return true;
    }
    return false;
}


// Header lines beyond this total abort the answer: a peer cannot make us store without bound.
constexpr size_t kMaxHeaderBytes = 64 * 1024;
// The network thread looks at time-outs at least this often.
constexpr long kMaxPollMillis = 200;

// A body buffer is reserved from the announced length up to this; beyond it, it grows as bytes
// come, so a false length cannot make us hold memory the answer never fills.
constexpr size_t kMaxReservedBodyBytes = size_t{32} << 20;
// curl's receive buffer: large pieces mean few callbacks on a fast link.
constexpr long kReceiveBufferBytes = 512 * 1024;
// Piece buffers a streaming transfer keeps for reuse.
constexpr size_t kSpareBuffers = 4;
// A streamed piece gathers whatever curl hands over in one round of the network thread, up to
// this: each piece costs its receiver a call, and a chunked answer comes in many small chunks.
constexpr size_t kMaxPieceBytes = 512 * 1024;

// Appends curl's bytes as one block copy: inserting a char range into a byte vector converts
// element by element, and growing the vector first would zero every byte before the copy.
void appendBytes(std::vector<uint8_t>& to, const char* data, size_t n) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(data);
    to.insert(to.end(), bytes, bytes + n);
}

bool hasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos || s.find('\0') != std::string::npos;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string trim(std::string s) {
    const char* ws = " \t\r\n";
    s.erase(0, s.find_first_not_of(ws));
    const auto end = s.find_last_not_of(ws);
    s.erase(end == std::string::npos ? 0 : end + 1);
    return s;
}

}  // namespace

std::optional<std::string> HttpResponse::header(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (equalsIgnoringCase(k, name)) return v;
    return std::nullopt;
}

std::string httpStatusText(int status) {
    switch (status) {
        case 200:
            return "no error";
        case 201:
            return "created";
        case 204:
            return "no content";
        case 206:
            return "partial content";
        case 301:
            return "moved permanently";
        case 302:
            return "found";
        case 304:
            return "not modified";
        case 400:
            return "bad request";
        case 401:
            return "unauthorized";
        case 403:
            return "forbidden";
        case 404:
            return "not found";
        case 405:
            return "method not allowed";
        case 408:
            return "request timed out";
        case 413:
            return "request too large";
        case 416:
            return "requested range not satisfiable";
        case 500:
            return "internal server error";
        case 501:
            return "unimplemented";
        case 502:
            return "bad gateway";
        case 503:
            return "service unavailable";
        case 504:
            return "gateway timed out";
        default:
            break;
    }
    if (status >= 100 && status < 200) return "informational";
    if (status >= 200 && status < 300) return "success";
    if (status >= 300 && status < 400) return "redirected";
    if (status >= 400 && status < 500) return "client error";
    if (status >= 500 && status < 600) return "server error";
    return "unknown status";
}

struct HttpTask::Transfer : std::enable_shared_from_this<HttpTask::Transfer> {
    HttpRequest request;
    double timeout = HttpClient::kDefaultTimeoutSeconds;
    bool streaming = false;  // chunks go to the data callback instead of the body
    std::atomic<bool> cancelled{false};
    std::weak_ptr<HttpClient::Engine> engine;

    // Time without traffic is counted on the main loop's clock, as its timers are: a test's
    // virtual clock moves time-outs too. (That loop outlives the client; another loop a task
    // reports to need not outlive the network thread's look at it.)
    static RunLoop& clockLoop() { return RunLoop::main(); }
    // Traffic now (network thread only).
    void stamp() {
        stampClock = &clockLoop().clock();
        lastActivity = clockLoop().now();
    }
    // Seconds the transfer may still go without traffic. A clock put in or taken away since the
    // last stamp (a test's virtual clock) restarts the count: the two clocks' times do not compare.
    double secondsLeft() {
        if (&clockLoop().clock() != stampClock) stamp();
        return lastActivity + timeout - clockLoop().now();
    }

    // Asynchronous delivery (loop thread only after start).
    RunLoop* loop = nullptr;
    std::weak_ptr<HttpTask> task;
    std::shared_ptr<HttpTask::Callbacks> callbacks;

    // Streamed body pieces waiting for the loop. The network thread gathers the bytes of one
    // round into `filling` (its own, so the copy takes no lock), queues it at the end of the
    // round, and posts one delivery while none is waiting; that delivery hands over every piece
    // that came until it runs, so the loop wakes once per turn, not once per chunk. Pieces keep
    // their bounds so a receiver that stops after one sees no more.
    struct Piece {
        int status = 0;
        std::vector<uint8_t> bytes;
    };
    Piece filling;  // network thread only
    std::mutex pieceMutex;
    std::vector<Piece> pieces;
    bool deliveryPosted = false;
    // Delivered buffers handed back, so their pages stay mapped for the next pieces.
    std::vector<std::vector<uint8_t>> spare;

    // Blocking delivery.
    std::optional<std::promise<HttpClient::Result>> promise;

    // Network thread only.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    HttpResponse response;
    size_t headerBytes = 0;
    double lastActivity = 0;
    const Clock* stampClock = nullptr;
    curl_off_t lastDown = -1, lastUp = -1;
    size_t streamedBytes = 0;
    bool tooLarge = false;
    bool headersTooLong = false;

    ~Transfer() { release(); }
    void release() {
        if (easy) curl().easy_cleanup(easy);
        easy = nullptr;
        if (headerList) curl().slist_free_all(headerList);
        headerList = nullptr;
    }
    size_t expectedBytesHint() const {
        curl_off_t length = -1;
        if (!easy || curl().easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK ||
            length <= 0)
            return 0;
        return std::min({static_cast<size_t>(length), request.maxBodyBytes, kMaxReservedBodyBytes});
    }
    int currentStatus() const {
        long code = 0;
        if (easy) curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        return static_cast<int>(code);
    }
};

struct HttpClient::Engine : std::enable_shared_from_this<HttpClient::Engine> {
    using TransferPtr = std::shared_ptr<HttpTask::Transfer>;

    // Replaced only by the network thread under `mutex`; other threads use it only under it.
    CURLM* multi = nullptr;
    mutable std::mutex mutex;
    std::vector<TransferPtr> toAdd, toRemove;
    std::vector<std::promise<bool>> closeRequests;
    bool stopping = false;
    std::vector<TransferPtr> active;  // network thread only
    std::atomic<size_t> openCount{0};
    std::atomic<std::thread::id> networkThread{};
    // Wakes the network thread's poll. curl's own wake-up is a loopback TCP pair here: each
    // wake-up sent a segment, and the sender then ran the kernel's receive work for whatever
    // else was queued on loopback, the server's answers included.
    int wakeFd = -1;
    NamedThread thread;

    Engine() {
        // Without libcurl there is no multi handle, and every request ends as the network
        // shutting down.
        if (const CurlLibrary* library = curlLibrary()) multi = library->multi_init();
        wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    }
    ~Engine() {
        stop();
        if (multi) curl().multi_cleanup(multi);
        if (wakeFd >= 0) close(wakeFd);
    }

    void startThread() {
        thread = NamedThread("kit-network", [this] {
            networkThread = std::this_thread::get_id();
            run();
        });
    }

    void stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            wake();
        }
        thread.join();
    }

    void wake() {
        if (wakeFd < 0) {
            if (multi) curl().multi_wakeup(multi);
            return;
        }
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = write(wakeFd, &one, sizeof one);
    }
    // Network thread: waits for traffic, a wake-up or the time-out.
    void waitForWork(long millis) {
        curl_waitfd wakeUp{wakeFd, CURL_WAIT_POLLIN, 0};
        curl().multi_poll(multi, &wakeUp, wakeFd >= 0 ? 1 : 0, millis, nullptr);
        if (wakeUp.revents) {
            uint64_t count = 0;
            [[maybe_unused]] ssize_t n = read(wakeFd, &count, sizeof count);
        }
    }

    void submit(TransferPtr t) {
        {
            std::lock_guard lock(mutex);
            if (stopping) {
                finishWith(t,
                           HttpError{HttpError::Kind::Cancelled, "the network is shutting down"});
                return;
            }
            toAdd.push_back(std::move(t));
            ++openCount;
            wake();
        }
    }

    void withdraw(TransferPtr t) {
        {
            std::lock_guard lock(mutex);
            if (stopping) return;
            toRemove.push_back(std::move(t));
            wake();
        }
    }

    bool closeIdle() {
        std::future<bool> done;
        {
            std::lock_guard lock(mutex);
            if (stopping || std::this_thread::get_id() == networkThread.load()) return false;
            closeRequests.emplace_back();
            done = closeRequests.back().get_future();
            wake();
        }
        return done.get();
    }

    // By value: `t` may be an element of `active`, which this erases. A transfer that still
    // reports its end stays counted until that report is on its way, so a caller that sees no
    // open transfers also finds their completions queued on the run loop.
    void detach(TransferPtr t, bool countClosed = true) {
        if (t->easy) curl().multi_remove_handle(multi, t->easy);
        t->release();
        std::erase(active, t);
        if (countClosed) --openCount;
    }
    void detachAndFinish(const TransferPtr& t, std::optional<HttpError> error) {
        detach(t, false);
        finishWith(t, std::move(error));
        --openCount;
    }

    void run();
    bool setUp(const TransferPtr& t);
    void complete(TransferPtr t, CURLcode code);
    static void finishWith(const TransferPtr& t, std::optional<HttpError> error);

    static size_t onBody(char* data, size_t size, size_t count, void* user);
    static void gatherBody(HttpTask::Transfer* t, const char* data, size_t n);
    static void queueBody(HttpTask::Transfer* t);
    static void deliverPieces(const TransferPtr& t);
    static size_t onHeader(char* data, size_t size, size_t count, void* user);
    static int onProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
                          curl_off_t ulNow);
};

// ---- network thread ----

void HttpClient::Engine::run() {
    for (;;) {
        std::vector<TransferPtr> adds, removes;
        std::vector<std::promise<bool>> closes;
        bool stop;
        {
            std::lock_guard lock(mutex);
            adds.swap(toAdd);
            removes.swap(toRemove);
            closes.swap(closeRequests);
            stop = stopping;
        }
        for (auto& t : removes) {
            if (std::find(active.begin(), active.end(), t) == active.end()) continue;
            // A blocking sender waits for its answer: it hears of the cancel.
            if (t->promise)
                detachAndFinish(t, HttpError{HttpError::Kind::Cancelled, "cancelled"});
            else
                detach(t);
        }
        if (!closes.empty()) {
            // A fresh multi handle is the one way to close the cached connections at once.
            const bool idle = active.empty() && !stop;
            if (idle) {
                std::lock_guard lock(mutex);
                curl().multi_cleanup(multi);
                multi = curl().multi_init();
            }
            for (auto& p : closes) p.set_value(idle && multi);
        }
        if (!multi) {
            std::lock_guard lock(mutex);
            stopping = stop = true;
        }
        for (auto& t : adds) {
            if (t->cancelled) {
                finishWith(t, HttpError{HttpError::Kind::Cancelled, "cancelled"});
                --openCount;
                continue;
            }
            if (stop) {
                finishWith(t,
                           HttpError{HttpError::Kind::Cancelled, "the network is shutting down"});
                --openCount;
                continue;
            }
            active.push_back(t);
            if (!setUp(t)) {
                detachAndFinish(
                    t, HttpError{HttpError::Kind::BadRequest, "the request cannot be sent"});
            }
        }
        if (stop) {
            auto left = active;
            for (auto& t : left) {
                detachAndFinish(
                    t, HttpError{HttpError::Kind::Cancelled, "the network is shutting down"});
            }
            std::lock_guard lock(mutex);
            for (auto& p : closeRequests) p.set_value(false);
            closeRequests.clear();
            return;
        }

        int running = 0;
        curl().multi_perform(multi, &running);
        for (auto& t : active)
            if (t->streaming) queueBody(t.get());
        int queued = 0;
        while (CURLMsg* msg = curl().multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            HttpTask::Transfer* raw = nullptr;
            curl().easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
            auto it = std::find_if(active.begin(), active.end(),
                                   [raw](const TransferPtr& t) { return t.get() == raw; });
            if (it != active.end()) complete(*it, msg->data.result);
        }

        // Time-outs count time without traffic, as a stalled peer should fail but a slow
        // steady download should not.
        double wait = kMaxPollMillis / 1000.0;
        auto open = active;
        for (auto& t : open) {
            const double left = t->secondsLeft();
            if (left <= 0)
                complete(t, CURLE_OPERATION_TIMEDOUT);
            else if (HttpTask::Transfer::clockLoop().clockIsReal())
                wait = std::min(wait, left);
        }
        waitForWork(std::max(1L, std::lround(wait * 1000)));
    }
}

bool HttpClient::Engine::setUp(const TransferPtr& t) {
    const HttpRequest& r = t->request;
    if (r.url.empty()) return false;
    t->easy = curl().easy_init();
    if (!t->easy) return false;
    CURL* e = t->easy;
    curl().easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl().easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl().easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // What was asked for over HTTPS is never redirected to plain HTTP (a redirected post
    // keeps its body).
    const bool secure = r.url.rfind("https://", 0) == 0;
    curl().easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    if (auto trusted = HttpClient::trustedCertificateFile(); trusted && isLoopbackUrl(r.url))
        curl().easy_setopt(e, CURLOPT_CAINFO, trusted->c_str());
    curl().easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl().easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl().easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl().easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl().easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl().easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    // On a virtual clock the connection waits for that clock's time-out, not curl's own.
    if (HttpTask::Transfer::clockLoop().clockIsReal())
        curl().easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::lround(t->timeout * 1000));
    curl().easy_setopt(e, CURLOPT_FORBID_REUSE, r.keepAlive ? 0L : 1L);
    curl().easy_setopt(e, CURLOPT_WRITEFUNCTION, &Engine::onBody);
    curl().easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl().easy_setopt(e, CURLOPT_HEADERFUNCTION, &Engine::onHeader);
    curl().easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl().easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Engine::onProgress);
    curl().easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    curl().easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl().easy_setopt(e, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);

    if (r.method == "GET") {
        curl().easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (r.method == "POST") {
        curl().easy_setopt(e, CURLOPT_POST, 1L);
    } else if (r.method == "HEAD") {
        curl().easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        if (r.method.empty() || hasLineBreak(r.method) || r.method.find(' ') != std::string::npos)
            return false;
        curl().easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
    }
    if (r.method == "POST" || !r.body.empty()) {
        static const char kEmpty[] = "";
        curl().easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl().easy_setopt(e, CURLOPT_POSTFIELDS,
                         r.body.empty() ? kEmpty : reinterpret_cast<const char*>(r.body.data()));
    }

    bool hasExpect = false;
    for (const auto& [name, value] : r.headers) {
        if (name.empty() || hasLineBreak(name) || hasLineBreak(value) ||
            name.find(':') != std::string::npos)
            continue;
        if (equalsIgnoringCase(name, "Expect")) hasExpect = true;
        // "Name;" is curl's way to send a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        if (curl_slist* l = curl().slist_append(t->headerList, line.c_str())) t->headerList = l;
    }
    // Without this curl waits for a "100 Continue" before larger bodies, which many servers
    // never send.
    if (!hasExpect)
        if (curl_slist* l = curl().slist_append(t->headerList, "Expect:")) t->headerList = l;
    curl().easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);

    t->stamp();
    return curl().multi_add_handle(multi, e) == CURLM_OK;
}

size_t HttpClient::Engine::onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpTask::Transfer*>(user);
    const size_t n = size * count;
    if (t->cancelled) return 0;
    t->stamp();
    // A streamed answer counts against the same bound as a collected one: its receiver keeps
    // what it is handed, and a peer that never stops sending would grow it without end.
    const size_t sofar = t->streaming ? t->streamedBytes : t->response.body.size();
    if (n > t->request.maxBodyBytes - std::min(t->request.maxBodyBytes, sofar)) {
        t->tooLarge = true;
        return 0;
    }
    if (t->streaming) {
        if (!t->loop) return 0;
        t->streamedBytes += n;
        gatherBody(t, data, n);
        return n;
    }
    std::vector<uint8_t>& body = t->response.body;
    if (body.empty()) body.reserve(std::max(n, t->expectedBytesHint()));
    appendBytes(body, data, n);
    return n;
}

void HttpClient::Engine::gatherBody(HttpTask::Transfer* t, const char* data, size_t n) {
    const int status = t->currentStatus();
    HttpTask::Transfer::Piece& piece = t->filling;
    if (!piece.bytes.empty() && (piece.status != status || piece.bytes.size() + n > kMaxPieceBytes))
        queueBody(t);
    if (piece.bytes.empty()) {
        piece.status = status;
        std::lock_guard lock(t->pieceMutex);
        if (!t->spare.empty() && piece.bytes.capacity() == 0) {
            piece.bytes = std::move(t->spare.back());
            t->spare.pop_back();
        }
    }
    appendBytes(piece.bytes, data, n);
}

// Network thread: queues the gathered piece for the loop.
void HttpClient::Engine::queueBody(HttpTask::Transfer* t) {
    if (t->filling.bytes.empty() || !t->loop) return;
    std::lock_guard lock(t->pieceMutex);
    t->pieces.push_back(std::move(t->filling));
    t->filling = {};
    if (!t->deliveryPosted) {
        t->deliveryPosted = true;
        t->loop->post([tp = t->shared_from_this()] { deliverPieces(tp); });
    }
}

// Loop thread: hands every waiting piece to the data callback, in order, until cancelled.
void HttpClient::Engine::deliverPieces(const TransferPtr& t) {
    std::vector<HttpTask::Transfer::Piece> taken;
    {
        std::lock_guard lock(t->pieceMutex);
        taken.swap(t->pieces);
        t->deliveryPosted = false;
    }
    auto task = t->task.lock();
    for (auto& piece : taken) {
        if (!task || t->cancelled) break;
        task->status_ = piece.status;
        auto callbacks = t->callbacks;
        if (callbacks && callbacks->data) callbacks->data(piece.status, piece.bytes);
    }
    std::lock_guard lock(t->pieceMutex);
    for (auto& piece : taken) {
        if (t->spare.size() >= kSpareBuffers) break;
        piece.bytes.clear();
        t->spare.push_back(std::move(piece.bytes));
    }
}

size_t HttpClient::Engine::onHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpTask::Transfer*>(user);
    const size_t n = size * count;
    if (t->cancelled) return 0;
    t->stamp();
    std::string line(data, n);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new status line: an interim answer or a redirect came before; start over.
        t->response.headers.clear();
        t->headerBytes = 0;
    }
    t->headerBytes += n;
    if (t->headerBytes > kMaxHeaderBytes) {
        t->headersTooLong = true;
        return 0;
    }
    const auto colon = line.find(':');
    if (colon != std::string::npos && line.rfind("HTTP/", 0) != 0)
        t->response.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    return n;
}

int HttpClient::Engine::onProgress(void* user, curl_off_t, curl_off_t dlNow, curl_off_t,
                                   curl_off_t ulNow) {
    auto* t = static_cast<HttpTask::Transfer*>(user);
    if (t->cancelled) return 1;
    if (dlNow != t->lastDown || ulNow != t->lastUp) {
        t->lastDown = dlNow;
        t->lastUp = ulNow;
        t->stamp();
    }
    return 0;
}

void HttpClient::Engine::complete(TransferPtr t, CURLcode code) {
    // What came last reaches the loop before the end does.
    if (t->streaming) queueBody(t.get());
    const int status = t->currentStatus();
    t->response.status = status;
    std::optional<HttpError> error;
    if (t->tooLarge) {
        error = HttpError{
            HttpError::Kind::TooLarge,
            "the answer is larger than " + std::to_string(t->request.maxBodyBytes) + " bytes"};
    } else if (t->headersTooLong) {
        error = HttpError{HttpError::Kind::Transport, "the answer's headers are too long"};
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
        error = HttpError{HttpError::Kind::TimedOut, "the request timed out"};
    } else if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST ||
               code == CURLE_COULDNT_RESOLVE_PROXY) {
        error = HttpError{HttpError::Kind::CannotConnect,
                          t->errorBuffer[0] ? t->errorBuffer : curl().easy_strerror(code)};
    } else if (code == CURLE_URL_MALFORMAT || code == CURLE_UNSUPPORTED_PROTOCOL) {
        error = HttpError{HttpError::Kind::BadRequest,
                          t->errorBuffer[0] ? t->errorBuffer : curl().easy_strerror(code)};
    } else if (code != CURLE_OK) {
        error = HttpError{HttpError::Kind::Transport,
                          t->errorBuffer[0] ? t->errorBuffer : curl().easy_strerror(code)};
    }
    detachAndFinish(t, std::move(error));
}

void HttpClient::Engine::finishWith(const TransferPtr& t, std::optional<HttpError> error) {
    if (t->promise) {
        HttpClient::Result result;
        result.response = std::move(t->response);
        result.error = std::move(error);
        t->promise->set_value(std::move(result));
        t->promise.reset();
        return;
    }
    if (!t->loop) return;
    t->loop->post([t, error = std::move(error), response = std::move(t->response)] {
        auto task = t->task.lock();
        if (!task || t->cancelled) return;
        task->running_ = false;
        task->status_ = response.status;
        auto callbacks = t->callbacks;
        t->callbacks.reset();  // nothing more will come; let go of what they hold
        if (!callbacks) return;
        if (error) {
            if (callbacks->failed) callbacks->failed(*error, response.status);
        } else if (callbacks->finished) {
            callbacks->finished(response);
        }
    });
}

// ---- HttpTask ----

HttpTask::~HttpTask() { cancel(); }

void HttpTask::cancel() {
    if (!transfer_ || transfer_->cancelled.exchange(true)) return;
    running_ = false;
    transfer_->callbacks.reset();
    if (auto engine = transfer_->engine.lock()) engine->withdraw(transfer_);
}

// ---- HttpClient ----

void HttpClient::setTrustedCertificateFile(std::optional<std::string> pemFile) {
    std::lock_guard lock(trustedCertificateMutex());
    trustedCertificatePath() = std::move(pemFile);
}

std::optional<std::string> HttpClient::trustedCertificateFile() {
    std::lock_guard lock(trustedCertificateMutex());
    return trustedCertificatePath();
}

HttpClient& HttpClient::shared() {
    // The main loop is made first so that it outlives the client at exit.
    RunLoop::main();
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : engine_(std::make_shared<Engine>()) { engine_->startThread(); }

HttpClient::~HttpClient() { engine_->stop(); }

size_t HttpClient::openTransfers() const { return engine_->openCount; }

bool HttpClient::closeIdleConnections() { return engine_->closeIdle(); }

std::shared_ptr<HttpTask> HttpClient::start(HttpRequest request, HttpTask::Callbacks callbacks,
                                            RunLoop& loop) {
    auto t = std::make_shared<HttpTask::Transfer>();
    t->timeout = request.timeoutSeconds > 0 ? request.timeoutSeconds : kDefaultTimeoutSeconds;
    t->request = std::move(request);
    t->streaming = static_cast<bool>(callbacks.data);
    t->engine = engine_;
    t->loop = &loop;
    t->callbacks = std::make_shared<HttpTask::Callbacks>(std::move(callbacks));
    auto task = std::make_shared<HttpTask>(t);
    t->task = task;
    engine_->submit(t);
    return task;
}

HttpClient::Result HttpClient::send(HttpRequest request, double timeoutSeconds,
                                    HttpSendCanceller* canceller) {
    if (std::this_thread::get_id() == engine_->networkThread)
        return {{}, HttpError{HttpError::Kind::BadRequest, "cannot wait on the network thread"}};
    auto t = std::make_shared<HttpTask::Transfer>();
    const double timeout = timeoutSeconds > 0 ? timeoutSeconds : request.timeoutSeconds;
    t->timeout = timeout > 0 ? timeout : kDefaultTimeoutSeconds;
    t->request = std::move(request);
    t->engine = engine_;
    t->promise.emplace();
    auto answer = t->promise->get_future();
    if (canceller) {
        std::lock_guard lock(canceller->mutex_);
        if (canceller->cancelled_) return {{}, HttpError{HttpError::Kind::Cancelled, "cancelled"}};
        canceller->inFlight_ = t;
    }
    engine_->submit(t);
    Result result = answer.get();
    if (canceller) {
        std::lock_guard lock(canceller->mutex_);
        canceller->inFlight_.reset();
    }
    return result;
}

// ---- HttpSendCanceller ----

void HttpSendCanceller::cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    if (!inFlight_ || inFlight_->cancelled.exchange(true)) return;
    if (auto engine = inFlight_->engine.lock()) engine->withdraw(inFlight_);
}

bool HttpSendCanceller::isCancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

}  // namespace kit
