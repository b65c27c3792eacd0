/*
 * Runs a scriptable HTTP server on the loopback interface for tests. Each request to a registered
 * path is decoded by its content type, recorded, and answered either by the path's Responder or by
 * its queue of Answer values. A selector set with scriptBy can route a path's requests to the
 * queue named "<path>#<key>". One mutex guards the scripts, selectors, responders, the received
 * log and the hold state, because serve runs on server threads while the test scripts and reads.
 * Partner (dty 15) and vendor (dty 26) requests get a built-in empty list until the matching take
 * call, and hold answers park their thread until releaseHeld.
 */
#include "tests/support/protocol_server.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

namespace testing_support {

namespace {

// Keeps the first size / 2 bytes, rounded down: a 7-byte frame becomes 3 bytes, and an empty one
// stays empty.
std::vector<uint8_t> half(std::vector<uint8_t> bytes) {
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// Reads two upper-case hex digits per byte, so "0A1F" gives {0x0A, 0x1F}. Odd length or any other
// character, including lower-case, gives nothing.
std::optional<std::vector<uint8_t>> fromHex(const std::string& text) {
    if (text.size() % 2) return std::nullopt;
    auto digit = [](char ch) -> int {
        if (ch >= '0' && ch <= '9') return ch - '0';
        if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
        return -1;  // the client writes upper-case digits only
    };
    std::vector<uint8_t> out;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = digit(text[i]), lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return out;
}

// Gives nothing when the body does not unframe, which serve turns into a 400.
std::optional<std::string> decodeEnciphered(const std::string& body) {
    auto plain = unframeRequestBody(bodyBytes(body));
    if (!plain) return std::nullopt;
    return bodyString(*plain);
}

// Takes an upload form apart: the enciphered parameters as hex text, then the optional file.
bool decodeUpload(const std::string& body, const std::string& boundary,
                  ProtocolServer::Received& received) {
    // The accepted layout is the opening line, the "params" part, an optional "upfile" part with
    // type image/jpg, then the closing line with no trailing CRLF.
    const std::string opening = "--" + boundary;
    const std::string closing = "\r\n" + opening + "--";
    if (body.rfind(opening + "\r\n", 0) != 0) return false;
    if (body.size() < closing.size() ||
        body.compare(body.size() - closing.size(), closing.size(), closing) != 0)
        return false;
    const std::string paramsHead = "Content-Disposition: form-data; name=\"params\"\r\n\r\n";
    // Skips the opening boundary and its CRLF.
    size_t at = opening.size() + 2;
    if (body.compare(at, paramsHead.size(), paramsHead) != 0) return false;
    at += paramsHead.size();
    const size_t paramsEnd = body.find("\r\n", at);
    if (paramsEnd == std::string::npos) return false;
    // The params value is the enciphered body written as hex, so it is deciphered the same way as
    // a plain enciphered request.
    auto enciphered = fromHex(body.substr(at, paramsEnd - at));
    if (!enciphered) return false;
    received.parameterText = decodeEnciphered(bodyString(*enciphered));
    if (!received.parameterText) return false;
    // Steps past the CRLF that ends the params value.
    at = paramsEnd + 2;
    const size_t contentEnd = body.size() - closing.size();
    // contentEnd is where the closing CRLF starts, so with no file the params CRLF is that one and
    // at lands exactly at contentEnd + 2.
    if (at == contentEnd + 2) return true;  // no file: the closing line follows at once
    if (body.compare(at, opening.size() + 2, opening + "\r\n") != 0) return false;
    at += opening.size() + 2;
    const std::string fileHead = "Content-Disposition: form-data; name=\"upfile\"; filename=\"";
    if (body.compare(at, fileHead.size(), fileHead) != 0) return false;
    at += fileHead.size();
    const size_t nameEnd = body.find("\"\r\n", at);
    if (nameEnd == std::string::npos) return false;
    received.uploadFileName = body.substr(at, nameEnd - at);
    at = nameEnd + 3;
    const std::string typeHead = "Content-Type: image/jpg\r\n\r\n";
    if (body.compare(at, typeHead.size(), typeHead) != 0) return false;
    at += typeHead.size();
    // A file part whose headers run into the closing line would give a negative range, so it is
    // refused.
    if (at > contentEnd) return false;
    // The file data is every byte up to the CRLF that starts the closing line, so data containing
    // CRLF stays intact.
    received.uploadData.assign(body.begin() + static_cast<long>(at),
                               body.begin() + static_cast<long>(contentEnd));
    return true;
}

}  // namespace

ProtocolServer::Answer ProtocolServer::Answer::map(const XValue& value,
                                                   AnswerCompression compression) {
    return {Kind::map, 200, frameAnswer(value.encode(), compression)};
}

ProtocolServer::Answer ProtocolServer::Answer::status(int code) {
    // The body is a fixed text page, so a client that expects a framed answer cannot decode it
    // whatever the code.
    return {Kind::status, code, bodyBytes("server error page")};
}

ProtocolServer::Answer ProtocolServer::Answer::raw(std::vector<uint8_t> body, int status) {
    return {Kind::raw, status, std::move(body)};
}

// Carries no body; serve answers 503 only after the hold is released.
ProtocolServer::Answer ProtocolServer::Answer::hold() { return {Kind::hold, 503, {}}; }

// Keeps the whole frame; serve announces its full length and sends only half of it.
ProtocolServer::Answer ProtocolServer::Answer::cutShort(const XValue& value) {
    return {Kind::cutShort, 200, frameAnswer(value.encode())};
}

ProtocolServer::Answer ProtocolServer::Answer::garbage() {
    return {Kind::garbage, 200, bodyBytes("<html>this is not an answer</html>")};
}

ProtocolServer::Answer ProtocolServer::Answer::truncated(const XValue& value) {
    // The body is the halved frame and the HTTP length matches it, so only the frame decoding can
    // notice the loss.
    return {Kind::truncated, 200, half(frameAnswer(value.encode()))};
}

ProtocolServer::Answer ProtocolServer::Answer::chunks(std::vector<std::vector<uint8_t>> pieces, bool drop) {
    Answer answer{Kind::chunks, 200, {}};
    answer.pieces = std::move(pieces);
    answer.dropAfterPieces = drop;
    return answer;
}

// Splits on '&' and returns the first piece that starts with "name=". For "a=1&b=2" and name "b"
// this gives "2", and for "b=" it gives an empty value. A bare "b" never matches. The loop runs
// while start <= size so that a trailing empty piece is also checked, and it ends once start
// passes size.
std::optional<std::string> ProtocolServer::Received::parameter(const std::string& name) const {
    if (!parameterText) return std::nullopt;
    const std::string& text = *parameterText;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        if (piece.rfind(name + "=", 0) == 0) return piece.substr(name.size() + 1);
        start = end + 1;
    }
    return std::nullopt;
}

std::string ProtocolServer::Received::afterDevicePart() const {
    if (!parameterText) return {};
    // "&at=" is searched for first, so in "d=x&v=2&at=1" the result is "&at=1" even though "&v="
    // comes earlier.
    for (const char* first : {"&at=", "&v="}) {
        const size_t at = parameterText->find(first);
        if (at != std::string::npos) return parameterText->substr(at);
    }
    return {};
}

namespace {

// Where the partner registry asks for its partners (the search address).
constexpr const char* kPartnerPath = "/ruvarovir/local";

}  // namespace

ProtocolServer::ProtocolServer() {
    // Answered from the start, so that a context's partner request made before a test scripts
    // the path gets its list; the path's other requests get 404 until then.
    handle(kPartnerPath, [this](const httplib::Request& req, httplib::Response& res) { serve(kPartnerPath, req, res); });
}

// Once cleared, dty 26 requests fall through to the path's script or responder and are recorded
// like any other request.
void ProtocolServer::takeVendorRequests() {
    std::lock_guard lock(mutex_);
    answerVendorRequests_ = false;
}

// Once cleared, dty 15 requests fall through to the path's script or responder and are recorded
// like any other request.
void ProtocolServer::takePartnerRequests() {
    std::lock_guard lock(mutex_);
    answerPartnerRequests_ = false;
}

ProtocolServer::ProtocolServer(const Tls& tls) : LoopbackServer(tls) {}

ProtocolServer::~ProtocolServer() {
    // Wakes every thread parked by a hold answer before stop, so none is left waiting on the
    // condition variable.
    releaseHeld();
    stop();
}

std::string ProtocolServer::host() const { return "127.0.0.1:" + std::to_string(port()); }

std::string ProtocolServer::refusedHost() {
    // A port that was free a moment ago and has no listener now.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("no socket");
    // The port is left 0, so bind takes any free loopback port, getsockname reads which one it
    // was, and close frees it again.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("no free port");
    }
    ::close(fd);
    return "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

void ProtocolServer::script(const std::string& path, Answer answer) {
    script(path, std::vector<Answer>{std::move(answer)});
}

// Replaces the path's queue and drops any responder, so serve falls back to the script. An empty
// vector leaves an empty queue, and every request then gets a 404 answer.
void ProtocolServer::script(const std::string& path, std::vector<Answer> answers) {
    {
        std::lock_guard lock(mutex_);
        scripts_[path] = std::deque<Answer>(answers.begin(), answers.end());
        responders_.erase(path);
        served_.insert(path);
    }
    handle(path, [this, path](const httplib::Request& req, httplib::Response& res) {
        serve(path, req, res);
    });
}

// A responder takes precedence over any queue in serve. A later script call on the same path
// removes it again.
void ProtocolServer::respond(const std::string& path, Responder responder) {
    {
        std::lock_guard lock(mutex_);
        responders_[path] = std::move(responder);
        served_.insert(path);
    }
    handle(path, [this, path](const httplib::Request& req, httplib::Response& res) {
        serve(path, req, res);
    });
}

// In this file nothing sets releasing_ back to false, so every hold answer served later returns at
// once.
void ProtocolServer::releaseHeld() {
    std::lock_guard lock(mutex_);
    releasing_ = true;
    heldChanged_.notify_all();
}

size_t ProtocolServer::heldCount() const {
    std::lock_guard lock(mutex_);
    return held_;
}

std::vector<ProtocolServer::Received> ProtocolServer::received(const std::string& path) const {
    std::lock_guard lock(mutex_);
    // An empty path returns the whole log; any other path filters it, oldest first.
    if (path.empty()) return received_;
    std::vector<Received> out;
    for (const auto& r : received_)
        if (r.path == path) out.push_back(r);
    return out;
}

size_t ProtocolServer::receivedCount(const std::string& path) const {
    return received(path).size();
}

// The selector runs only for decoded requests that have no responder. The path itself must also
// have been scripted or given a responder; otherwise serve answers 404 before the selector is
// reached.
void ProtocolServer::scriptBy(const std::string& path, std::function<std::string(const Received&)> key) {
    std::lock_guard lock(mutex_);
    selectors_[path] = std::move(key);
}

void ProtocolServer::serve(const std::string& path, const httplib::Request& req,
                           httplib::Response& res) {
    Received received;
    received.path = path;
    received.seen = {req.method, req.path, req.target,
                     LoopbackServer::Headers(req.headers.begin(), req.headers.end()), req.body,
                     req.remote_port};
    const std::string type = req.get_header_value("Content-Type");
    const std::string boundaryPrefix = "multipart/form-data; boundary=";
    bool decoded = false;
    // A bare multipart type means the whole body is enciphered, while a boundary means an upload
    // form. A GET without a type carries no parameters. Any other type leaves decoded false.
    if (type == "multipart/form-data") {
        received.enciphered = true;
        received.parameterText = decodeEnciphered(req.body);
        decoded = received.parameterText.has_value();
    } else if (type.rfind(boundaryPrefix, 0) == 0) {
        received.enciphered = true;
        decoded = decodeUpload(req.body, type.substr(boundaryPrefix.size()), received);
    } else if (type == "application/x-www-form-urlencoded") {
        received.parameterText = req.body;
        decoded = true;
    } else if (req.method == "GET") {
        decoded = true;  // downloads carry no parameters
    }

    Answer answer;
    Responder responder;
    {
        std::lock_guard lock(mutex_);
        // dty is read only from decoded requests. The comparisons below are false when it is
        // missing.
        const auto dty = decoded ? received.parameter("dty") : std::nullopt;
        if ((answerPartnerRequests_ && dty == "15") || (answerVendorRequests_ && dty == "26")) {
            // The built-in empty list goes out even on paths that were never scripted, and it is
            // returned before recording, so these requests never appear in received().
            const Answer none = Answer::map(XValue::map(
                {{0, XValue::integer(200)}, {2, XValue::map({{1, XValue::integer(0)}, {2, XValue::array(0x21, {})}})}}));
            res.status = none.httpStatus;
            res.set_content(bodyString(none.body), "application/octet-stream");
            return;
        }
        // Unregistered paths get 404 and are not recorded.
        if (!served_.count(path)) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        // The request is logged before it is answered, including one that did not decode, so tests
        // can inspect a request that was rejected with 400.
        received_.push_back(received);
        if (auto found = responders_.find(path); found != responders_.end()) responder = found->second;
    }
    // The responder is called only for decoded requests; the others reach the 400 below.
    if (responder) {
        // Outside the lock: the responder may keep its own.
        if (decoded) answer = responder(received);
    } else {
        std::lock_guard lock(mutex_);
        std::string scriptKey = path;
        // With a selector, the queue key becomes, for example, "/p#upload", and the queue for that
        // key must be scripted under that full name.
        if (auto selector = selectors_.find(path); selector != selectors_.end() && decoded)
            scriptKey += "#" + selector->second(received);
        auto& queue = scripts_[scriptKey];
        // The last answer is never popped. With the script A, B, C, requests are answered A, B, C,
        // C, C and so on.
        if (!queue.empty()) {
            answer = queue.front();
            if (queue.size() > 1) queue.pop_front();
        } else {
            // The [] lookup creates an empty queue for an unscripted selector key, and the request
            // is answered 404.
            answer = Answer::status(404);
        }
    }
    // An undecoded request has already consumed one answer from its queue above.
    if (!decoded) {
        res.status = 400;
        res.set_content("request body does not decode", "text/plain");
        return;
    }

    switch (answer.kind) {
        case Answer::Kind::hold: {
            // wait releases the mutex, so other requests and heldCount keep working while this
            // thread is parked.
            std::unique_lock lock(mutex_);
            ++held_;
            heldChanged_.notify_all();
            heldChanged_.wait(lock, [this] { return releasing_; });
            --held_;
            res.status = 503;
            return;
        }
        case Answer::Kind::cutShort: {
            const std::string whole = bodyString(answer.body);
            const std::string sent = whole.substr(0, whole.size() / 2);
            res.status = 200;
            // The announced length is the whole frame. The provider writes half at offset 0, so a
            // 10-byte frame announces 10 and delivers 5. For a frame of 0 or 1 byte nothing is
            // written.
            res.set_content_provider(whole.size(), "application/octet-stream",
                                     [sent](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0 && !sent.empty())
                                             sink.write(sent.data(), sent.size());
                                         // false: the rest never comes, the connection closes.
                                         return offset == 0 && !sent.empty();
                                     });
            return;
        }
        case Answer::Kind::chunks: {
            res.status = 200;
            // The provider is called repeatedly and is copied by the library, so the counter of
            // the next piece is shared through a pointer.
            auto next = std::make_shared<size_t>(0);
            res.set_chunked_content_provider(
                "application/octet-stream",
                [pieces = answer.pieces, drop = answer.dropAfterPieces, next](size_t, httplib::DataSink& sink) {
                    if (*next < pieces.size()) {
                        const auto& piece = pieces[(*next)++];
                        sink.write(reinterpret_cast<const char*>(piece.data()), piece.size());
                        return true;
                    }
                    // Dropping: no final chunk, the connection just closes.
                    if (!drop) sink.done();
                    // Without drop, done() ends the stream cleanly; with drop, returning false
                    // cuts it before the terminating chunk.
                    return !drop;
                });
            return;
        }
        // The map, status, raw, garbage and truncated kinds all go out as their status and body in
        // one piece.
        default:
            res.status = answer.httpStatus;
            res.set_content(bodyString(answer.body), "application/octet-stream");
            return;
    }
}

}  // namespace testing_support
