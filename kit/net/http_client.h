// Asynchronous HTTP on libcurl's multi interface: one network thread, results on a run loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kit/runloop/run_loop.h"

namespace kit {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    // Headers whose name or value holds a line break are dropped (they could forge headers).
    HttpHeaders headers;
    std::vector<uint8_t> body;
    // Seconds the request may stay without any traffic before it fails; 0 means the default.
    double timeoutSeconds = 0;
    // Keep the connection open for later requests to the same host.
    bool keepAlive = true;
    // A longer answer fails instead of growing without bound.
    size_t maxBodyBytes = size_t{256} << 20;
};

struct HttpResponse {
    int status = 0;
    HttpHeaders headers;
    std::vector<uint8_t> body;  // empty when chunks were delivered one by one
    std::optional<std::string> header(const std::string& name) const;  // any case
};

struct HttpError {
    enum class Kind { Cancelled, TimedOut, CannotConnect, TooLarge, BadRequest, Transport };
    Kind kind = Kind::Transport;
    std::string message;  // a readable description of what went wrong
};

// Readable text for an HTTP status code ("not found" for 404, ...).
std::string httpStatusText(int status);

// One request in flight. Its callbacks run on the run loop it was started with. After
// cancel() — or once the task is destroyed — none of them is called again, even for
// results already queued.
class HttpTask {
public:
    struct Callbacks {
        // Each chunk of the body as it arrives, with the status of the response it belongs to.
        // When set, the body is not collected for `finished`.
        std::function<void(int status, const std::vector<uint8_t>& chunk)> data;
        // The exchange completed, whatever the status.
        std::function<void(const HttpResponse&)> finished;
        // The transport failed (no complete answer); status is the last one seen, or 0.
        std::function<void(const HttpError&, int status)> failed;
    };

    ~HttpTask();
    HttpTask(const HttpTask&) = delete;
    HttpTask& operator=(const HttpTask&) = delete;

    void cancel();
    bool isRunning() const { return running_; }
    int statusCode() const { return status_; }

    struct Transfer;
    explicit HttpTask(std::shared_ptr<Transfer> t) : transfer_(std::move(t)) {}

private:
    friend class HttpClient;
    std::shared_ptr<Transfer> transfer_;
    bool running_ = true;
    int status_ = 0;
};

// Ends blocking sends from another thread: a send in flight returns at once with a Cancelled
// error, and so does every later send given the same canceller (for shutting a worker down).
class HttpSendCanceller {
public:
    void cancel();
    bool isCancelled() const;

private:
    friend class HttpClient;
    mutable std::mutex mutex_;
    bool cancelled_ = false;
    std::shared_ptr<HttpTask::Transfer> inFlight_;
};

class HttpClient {
public:
    static constexpr double kDefaultTimeoutSeconds = 60;

    // The process-wide client.
    static HttpClient& shared();

    HttpClient();
    // Stops the network thread; requests still open fail as cancelled.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the request at once; callbacks arrive on `loop`, which must outlive the task.
    // Keep the task to keep the request.
    [[nodiscard]] std::shared_ptr<HttpTask> start(HttpRequest request, HttpTask::Callbacks callbacks,
                                                  RunLoop& loop = RunLoop::main());

    struct Result {
        HttpResponse response;
        std::optional<HttpError> error;
        bool ok() const { return !error; }
    };
    // Sends and waits for the answer: for worker threads (never the network thread itself).
    // `timeoutSeconds` (0: the default) bounds the time without traffic.
    Result send(HttpRequest request, double timeoutSeconds = 0,
                HttpSendCanceller* canceller = nullptr);

    // The certificates HTTPS peers on this machine (127.0.0.1, localhost, [::1]) are checked
    // against: a PEM file in place of the system's bundle (a loopback server's own
    // certificate), or nothing for the system's. Every other host is always checked against
    // the system's bundle; peers are always verified; applies to requests started afterwards.
    static void setTrustedCertificateFile(std::optional<std::string> pemFile);
    static std::optional<std::string> trustedCertificateFile();

    // Requests currently open on the network thread (for tests and shutdown checks).
    size_t openTransfers() const;
    // Closes kept-alive connections when no request is open (true when it did); waits for it.
    bool closeIdleConnections();

    struct Engine;  // the network thread and its curl multi handle (internal)

private:
    std::shared_ptr<Engine> engine_;
};

}  // namespace kit
