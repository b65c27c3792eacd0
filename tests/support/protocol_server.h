// A loopback server that speaks the request protocol: reads enciphered parameters, answers Xobject maps or faults.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/answer_framing.h"
#include "tests/support/loopback_server.h"
#include "tests/support/xobject_writer.h"

namespace testing_support {

// Plays every kind of server (bootstrap, search, user, notice, file, upload) on one port:
// each path has its own script of answers. Request bodies are deciphered and inflated (or
// read as plain form text, or taken apart as an upload form) and recorded; a body that does
// not decode is answered with 400.
class ProtocolServer : public LoopbackServer {
public:
    struct Answer {
        enum class Kind { map, status, raw, hold, cutShort, garbage, truncated, chunks };
        Kind kind = Kind::status;
        int httpStatus = 200;
        std::vector<uint8_t> body;  // framed answer or raw bytes
        std::vector<std::vector<uint8_t>> pieces{};  // chunks: sent one by one
        bool dropAfterPieces = false;

        // An encoded value, compressed and enciphered as the servers send it.
        static Answer map(const XValue& value, AnswerCompression compression = AnswerCompression::zlib);
        static Answer status(int code);  // an error page: 404, 500 …
        static Answer raw(std::vector<uint8_t> body, int status = 200);
        // Reads the request, then answers nothing until releaseHeld() or destruction.
        static Answer hold();
        // Announces the whole framed answer, sends its first half and closes the connection.
        static Answer cutShort(const XValue& value);
        // 200 with bytes that are no framed answer at all.
        static Answer garbage();
        // 200 with the first half of a framed answer, complete as far as HTTP goes.
        static Answer truncated(const XValue& value);
        // 200, chunked: the raw pieces one by one (the lexicon's cake streams); with drop the
        // connection closes after them, before the answer is complete.
        static Answer chunks(std::vector<std::vector<uint8_t>> pieces, bool drop = false);
    };

    struct Received {
        std::string path;
        LoopbackServer::Seen seen;
        // The parameter text as the client built it; nothing when the body did not decode.
        std::optional<std::string> parameterText;
        bool enciphered = false;
        // An upload form's file part.
        std::optional<std::string> uploadFileName;
        std::vector<uint8_t> uploadData;

        // The value of the first "name=" piece, or nothing.
        std::optional<std::string> parameter(const std::string& name) const;
        // The text after the device part (from the first "&at=" or "&v=" on).
        std::string afterDevicePart() const;
    };

    ProtocolServer();
    // The same server over HTTPS with the certificate and key.
    explicit ProtocolServer(const Tls& tls);
    ~ProtocolServer() override;

    // "127.0.0.1:<port>", a host setting that reaches this server.
    std::string host() const;
    // A host on which nothing listens: every request to it is refused.
    static std::string refusedHost();

    // Every request to the path gets this answer.
    void script(const std::string& path, Answer answer);
    // One answer per request in turn; the last one then answers every later request.
    void script(const std::string& path, std::vector<Answer> answers);

    // Splits the path's scripts by a key read from each request: its answers then come from
    // the script of "<path>#<key>" (requests of several kinds sent at once on one path).
    void scriptBy(const std::string& path, std::function<std::string(const Received&)> key);
    // Answers the path's requests by calling the responder with each decoded request (on the
    // server's thread), in place of a script: a server that keeps state between requests.
    using Responder = std::function<Answer(const Received&)>;
    void respond(const std::string& path, Responder responder);

    void releaseHeld();
    size_t heldCount() const;

    // Every context asks for the group-purchase partners (dty 15) as it starts. Until a test
    // calls this, those requests get an empty partner list and are not recorded, so a test's
    // scripts and the requests it reads are its own.
    void takePartnerRequests();
    // The same for the hotel vendors (dty 26), which every context also asks for as it starts.
    void takeVendorRequests();

    // What reached the server, oldest first; only the path's requests when one is given.
    std::vector<Received> received(const std::string& path = "") const;
    size_t receivedCount(const std::string& path = "") const;

private:
    void serve(const std::string& path, const httplib::Request& req, httplib::Response& res);

    mutable std::mutex mutex_;
    std::condition_variable heldChanged_;
    std::map<std::string, std::deque<Answer>> scripts_;
    std::map<std::string, std::function<std::string(const Received&)>> selectors_;
    std::map<std::string, Responder> responders_;
    std::vector<Received> received_;
    size_t held_ = 0;
    bool releasing_ = false;
    bool answerPartnerRequests_ = true;
    bool answerVendorRequests_ = true;
    // The paths a test scripted or gave a responder.
    std::set<std::string> served_;
};

}  // namespace testing_support
