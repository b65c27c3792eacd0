// A real HTTP server on 127.0.0.1 (ephemeral port) for tests: canned answers, chunked and
// cut-short bodies, held requests, and a record of what the client sent.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The server's types stay declared only: httplib.h is heavy to parse, and most tests that start a
// server never touch a request themselves. Those that do include it.
namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace testing_support {

class LoopbackServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // Header names compare without regard to case, as HTTP has them.
    struct HeaderNameLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    using Headers = std::multimap<std::string, std::string, HeaderNameLess>;

    struct Seen {
        std::string method;
        std::string path;    // without the query
        std::string target;  // as sent: path and query
        Headers headers;
        std::string body;
        int remotePort = -1;  // the client's port: equal ports mean a reused connection
        std::string header(const std::string& name) const;
        bool hasHeader(const std::string& name) const { return headers.count(name) > 0; }
    };

    // A certificate and its private key, PEM files: the server then speaks HTTPS.
    struct Tls {
        std::string certificateFile;
        std::string privateKeyFile;
    };

    // Listening when the constructor returns; over TLS when one is given.
    LoopbackServer();
    explicit LoopbackServer(const Tls& tls);
    virtual ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string baseUrl() const;                            // "http(s)://127.0.0.1:<port>"
    std::string url(const std::string& pathAndQuery) const;  // baseUrl() + pathAndQuery

    // Handlers by exact path (any method); a later one replaces an earlier one. Paths without
    // a handler answer 404. Handlers run on the server's threads.
    void handle(const std::string& path, Handler handler);
    void answer(const std::string& path, int status, std::string body,
                std::string contentType = "application/octet-stream");
    // A chunked ("Transfer-Encoding: chunked") body sent piece by piece.
    void answerChunked(const std::string& path, std::vector<std::string> pieces, int status = 200);
    // `status` (200 unless told), chunked, 64 KB pieces that keep coming until the client hangs
    // up; after `closeAfterBytes` the connection closes without the final chunk, so a client
    // with no bound of its own sees a transport failure instead of growing for ever. Counts the
    // bytes sent.
    std::shared_ptr<std::atomic<size_t>> answerEndlessly(const std::string& path,
                                                         size_t closeAfterBytes, int status = 200);
    // The most an endless answer can get ahead of a client that stopped reading: what this
    // system's largest send and receive buffers hold, and the servers' own pieces.
    static size_t bytesInFlightAtMost();
    // Announces `declaredLength` bytes, sends `sent`, then closes the connection.
    void answerCutShort(const std::string& path, std::string sent, size_t declaredLength);
    // Reads the request and then answers nothing until releaseHeld() or destruction
    // (after releaseHeld() nothing is held any more; the released requests get 503).
    void hold(const std::string& path);
    void releaseHeld();
    size_t heldCount() const;

    std::vector<Seen> requests() const;
    size_t requestCount() const;

protected:
    httplib::Server& server() { return *server_; }
    // Releases held requests and stops the server, its threads joined; calling it again does
    // nothing. A derived server whose handlers reach its own members calls it first in its
    // destructor: those members are gone before this class's destructor runs.
    void stop();

private:
    void dispatch(const httplib::Request& req, httplib::Response& res);

    void start();

    std::unique_ptr<httplib::Server> server_;
    bool tls_ = false;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::condition_variable heldChanged_;
    std::map<std::string, Handler> handlers_;
    std::vector<Seen> seen_;
    size_t held_ = 0;
    bool releasing_ = false;
};

}  // namespace testing_support
