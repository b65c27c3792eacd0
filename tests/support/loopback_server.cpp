#include "tests/support/loopback_server.h"

#include <httplib.h>
#include <strings.h>

#include <chrono>
#include <fstream>
#include <memory>

#include "kit/net/http_client.h"
#include <stdexcept>

namespace testing_support {

namespace {
// The pre-routing handler stores a multipart Content-Type under this header, so dispatch() can put
// it back.
constexpr const char* kOriginalType = "X-Loopback-Original-Content-Type";
}  // namespace

// Case-blind ordering, so a lookup of "content-type" finds "Content-Type".
bool LoopbackServer::HeaderNameLess::operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

// Absent headers and empty ones both give an empty string here; hasHeader() tells them apart.
std::string LoopbackServer::Seen::header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) { start(); }

LoopbackServer::LoopbackServer(const Tls& tls)
    : server_(std::make_unique<httplib::SSLServer>(tls.certificateFile.c_str(), tls.privateKeyFile.c_str())), tls_(true) {
    // Throws before any port is bound or thread started.
    if (!server_->is_valid()) throw std::runtime_error("loopback server cannot load its certificate");
    start();
}

void LoopbackServer::start() {
    // One catch-all route per method: paths are matched later by dispatch() against handlers_, so
    // handlers added after start need no new route.
    auto route = [this](const httplib::Request& req, httplib::Response& res) { dispatch(req, res); };
    server_->Get(".*", route);
    server_->Post(".*", route);
    server_->Put(".*", route);
    server_->Delete(".*", route);
    server_->Options(".*", route);
    // The server would parse multipart bodies (and refuse those without a boundary, which
    // the wire protocol sends); handlers get the raw body instead, with the type restored.
    server_->set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
        auto& r = const_cast<httplib::Request&>(req);  // the server's own, non-const request
        auto it = r.headers.find("Content-Type");
        // rfind at position 0 is a prefix test, so parameters such as the boundary after the type
        // do not stop the match.
        if (it != r.headers.end() && it->second.rfind("multipart/form-data", 0) == 0) {
            r.headers.emplace(kOriginalType, it->second);
            it->second = "application/octet-stream";
        }
        // Unhandled lets routing go on to the catch-all routes.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Answers go out as they are written, as servers on the net send them: with Nagle's rule
    // a header written apart from its body waits for the client's delayed acknowledgement.
    server_->set_tcp_nodelay(true);
    // The system picks a free port; zero or below means binding failed.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("loopback server cannot bind");
    // listen_after_bind() blocks until stop(), so it runs on its own thread.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() before the accept loop has started would be lost and leave the thread in accept()
    // forever, so wait for the loop (connections made meanwhile wait in the backlog).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // After ten seconds the wait gives up and the constructor returns anyway.
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() { stop(); }

void LoopbackServer::stop() {
    // Releases held handlers first, so server threads blocked in hold()'s wait can finish before
    // the join.
    releaseHeld();
    // The server waits out its keep-alive time on connections a client keeps open; the
    // client closing them lets it stop at once.
    kit::HttpClient::shared().closeIdleConnections();
    server_->stop();
    // joinable() is false after the first join, so a second stop() skips it.
    if (thread_.joinable()) thread_.join();
}

std::string LoopbackServer::baseUrl() const {
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_);
}

std::string LoopbackServer::url(const std::string& pathAndQuery) const {
    return baseUrl() + pathAndQuery;
}

void LoopbackServer::handle(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    // Assignment replaces any earlier handler for the path. dispatch() copies the handler, so a
    // request already running keeps the old one.
    handlers_[path] = std::move(handler);
}

void LoopbackServer::answer(const std::string& path, int status, std::string body,
                            std::string contentType) {
    // Body and type are moved in once and copied into each response, so every request to the path
    // gets the same answer.
    handle(path, [status, body = std::move(body), contentType = std::move(contentType)](
                     const httplib::Request&, httplib::Response& res) {
        res.status = status;
        res.set_content(body, contentType);
    });
}

void LoopbackServer::answerChunked(const std::string& path, std::vector<std::string> pieces,
                                   int status) {
    handle(path, [status, pieces = std::move(pieces)](const httplib::Request&,
                                                      httplib::Response& res) {
        res.status = status;
        // Created per request, so each request is sent every piece from the first.
        auto next = std::make_shared<size_t>(0);
        res.set_chunked_content_provider(
            "application/octet-stream", [pieces, next](size_t, httplib::DataSink& sink) {
                // One piece per call, so each piece is its own chunk; the call after the last
                // piece ends the body.
                if (*next < pieces.size()) {
                    const std::string& p = pieces[(*next)++];
                    sink.write(p.data(), p.size());
                } else {
                    sink.done();
                }
                return true;
            });
    });
}

std::shared_ptr<std::atomic<size_t>> LoopbackServer::answerEndlessly(const std::string& path,
                                                                     size_t closeAfterBytes,
                                                                     int status) {
    // Shared by the caller and every request's provider, so it sums the bytes sent across all
    // requests to the path.
    auto total = std::make_shared<std::atomic<size_t>>(0);
    handle(path, [closeAfterBytes, total, status](const httplib::Request&, httplib::Response& res) {
        res.status = status;
        auto sent = std::make_shared<size_t>(0);
        res.set_chunked_content_provider(
            "application/octet-stream", [closeAfterBytes, sent, total](size_t, httplib::DataSink& sink) {
                // Returning false ends the response without the final chunk; that happens at the
                // byte limit and when a write fails because the client has gone.
                static const std::string piece(64 * 1024, 'x');
                if (*sent >= closeAfterBytes || !sink.write(piece.data(), piece.size())) return false;
                *sent += piece.size();
                *total += piece.size();
                return true;
            });
    });
    return total;
}

size_t LoopbackServer::bytesInFlightAtMost() {
    // The third number of each file is the largest size a socket's buffer grows to.
    auto largest = [](const char* file) -> size_t {
        std::ifstream in(file);
        size_t least = 0, initial = 0, most = 0;
        // When the file cannot be read, the extraction fails and 8 MB is assumed.
        return in >> least >> initial >> most ? most : size_t{8} << 20;
    };
    // For example, maxima of 6291456 and 4194304 give 6291456 + 4194304 + 1048576 = 11534336
    // bytes.
    return largest("/proc/sys/net/ipv4/tcp_rmem") + largest("/proc/sys/net/ipv4/tcp_wmem") + (size_t{1} << 20);
}

void LoopbackServer::answerCutShort(const std::string& path, std::string sent,
                                    size_t declaredLength) {
    handle(path, [sent = std::move(sent), declaredLength](const httplib::Request&,
                                                          httplib::Response& res) {
        res.status = 200;
        res.set_content_provider(declaredLength, "application/octet-stream",
                                 [sent](size_t offset, size_t, httplib::DataSink& sink) {
                                     // Only the first call writes. When `sent` is empty, nothing
                                     // is written and the first call already returns false.
                                     if (offset == 0 && !sent.empty())
                                         sink.write(sent.data(), sent.size());
                                     // false: give up on the rest, the connection is closed.
                                     return offset == 0 && !sent.empty();
                                 });
    });
}

void LoopbackServer::hold(const std::string& path) {
    handle(path, [this](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(mutex_);
        // held_ counts the handlers waiting; notify_all wakes anything waiting on heldChanged_ for
        // the new count.
        ++held_;
        heldChanged_.notify_all();
        // releasing_ is never reset, so after releaseHeld() this wait returns at once and later
        // held requests are answered right away.
        heldChanged_.wait(lock, [this] { return releasing_; });
        --held_;
        res.status = 503;
    });
}

void LoopbackServer::releaseHeld() {
    std::lock_guard lock(mutex_);
    releasing_ = true;
    heldChanged_.notify_all();
}

size_t LoopbackServer::heldCount() const {
    std::lock_guard lock(mutex_);
    return held_;
}

std::vector<LoopbackServer::Seen> LoopbackServer::requests() const {
    std::lock_guard lock(mutex_);
    // Returns a copy taken under the lock, so a test can read it while server threads keep
    // appending.
    return seen_;
}

size_t LoopbackServer::requestCount() const {
    std::lock_guard lock(mutex_);
    return seen_.size();
}

void LoopbackServer::dispatch(const httplib::Request& request, httplib::Response& res) {
    // The request is copied because it is const and the original multipart Content-Type must be
    // restored into it.
    httplib::Request req = request;
    auto original = req.headers.find(kOriginalType);
    if (original != req.headers.end()) {
        const std::string type = original->second;
        req.headers.erase(original);
        req.headers.find("Content-Type")->second = type;
    }
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        // Recorded before the handler lookup, so requests to paths without a handler are recorded
        // too, in arrival order.
        seen_.push_back({req.method, req.path, req.target, Headers(req.headers.begin(), req.headers.end()),
                         req.body, req.remote_port});
        auto it = handlers_.find(req.path);
        // The handler is copied under the lock and run outside it; hold()'s handler takes mutex_
        // itself and would deadlock otherwise.
        if (it != handlers_.end()) handler = it->second;
    }
    if (!handler) {
        res.status = 404;
        res.set_content("not found", "text/plain");
        return;
    }
    handler(req, res);
}

}  // namespace testing_support
