// A loopback map-download server for tests and the sample run: answers "md", "td" and "rq"
// from regions built by the test kit, in chosen chunk sizes, with scripted faults.
#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "context/server_url_list.h"
#include "tests/support/loopback_server.h"
#include "tests/support/region_builder.h"

namespace testing_support {

// How the server answers (decisions of this stand-in, not of any real server):
// - "md" from `off` sends the meta file's bytes from there; a resume whose `vd` is not the
//   region's current version, or an unknown region, gets code 404 and no stream;
// - "td" with a `vd` other than the current version, or a range outside the file, gets 404;
//   otherwise the ranges' bytes back to back;
// - "rq" lists the known regions asked for: item 25 for v 1, item 40 (with the data file's
//   size) for v 2; region -3 is sent as 0xFFFD.
class MapDataServer : public LoopbackServer {
public:
    static constexpr const char* kPath = "/quantum3D/string";

    struct Region {
        std::vector<uint8_t> dataFile;  // complete, every tile present
        std::vector<uint8_t> metaFile;  // "downloadMap<rid>.meta" as sent
        std::array<uint8_t, 6> version{};
    };

    // One scripted misbehaviour, used by the next request of its kind ("md", "td", "rq"; empty
    // for any kind).
    struct Fault {
        std::string at;
        int httpStatus = 200;                    // other than 200: that status, a short text body
        std::optional<uint16_t> responseCode;    // item 21 with this code, no stream
        std::optional<size_t> dropAfter;         // send this many bytes of the answer, then close
        std::optional<std::vector<uint8_t>> answer;  // these bytes whole, with HTTP 200
        // Send this many bytes of the answer, then the rest only after resumePaused().
        std::optional<size_t> pauseAfter;

        static Fault status(std::string at, int httpStatus) { return {std::move(at), httpStatus, {}, {}, {}, {}}; }
        static Fault code(std::string at, uint16_t c) { return {std::move(at), 200, c, {}, {}, {}}; }
        static Fault cut(std::string at, size_t bytes) { return {std::move(at), 200, {}, bytes, {}, {}}; }
        static Fault bytes(std::string at, std::vector<uint8_t> answer) {
            return {std::move(at), 200, {}, {}, std::move(answer), {}};
        }
        static Fault pause(std::string at, size_t bytes) { return {std::move(at), 200, {}, {}, {}, bytes}; }
    };

    // A request as the server read it.
    struct MapRequest {
        std::string at;
        int v = 0;
        int rid = 0;
        uint64_t off = 0;
        std::string vd;
        std::vector<std::pair<int, int>> ranges;  // "td": off and len in order
        std::vector<int> rids;                    // "rq"
        std::map<std::string, std::string> fields;
    };

    MapDataServer();
    ~MapDataServer() override {
        resumePaused();
        releaseAnswers();
        stop();
    }

    void setRegion(int rid, const BuiltRegion& region);
    void setRegion(int rid, Region region);
    // A complete region from its ".dat" and ".dat.chk" files; false when they do not fit.
    bool setRegionFromFiles(int rid, const std::string& dataPath);
    void removeRegion(int rid);

    // Chunks of the answers: the first of `firstChunk` bytes, the rest of `chunkSize`; 0 and 0
    // sends each answer whole with its length.
    void setChunking(size_t firstChunk, size_t chunkSize);
    void pushFault(Fault fault);
    // Lets paused answers go on (and every later one that reaches its pause).
    void resumePaused();
    // Requests wait unanswered until releaseAnswers(): what the application asks for while it
    // is being made is answered from the regions set meanwhile.
    void holdAnswers();
    void releaseAnswers();

    std::string downloadMapUrl() const { return url(kPath); }
    // "127.0.0.1:<port>", for the download host setting.
    std::string host() const;
    std::vector<MapRequest> mapRequests() const;
    // The answer the server would give to a parameter string (also used by benchmarks).
    std::vector<uint8_t> answerFor(const std::string& body);

    static MapRequest parse(const std::string& body);
    static std::string versionText(const std::array<uint8_t, 6>& v);

private:
    void serve(const httplib::Request& req, httplib::Response& res);
    std::vector<uint8_t> answer(const MapRequest& request);

    mutable std::mutex mutex_;
    std::map<int, Region> regions_;
    std::deque<Fault> faults_;
    std::vector<MapRequest> seen_;
    size_t firstChunk_ = 0, chunkSize_ = 0;
    struct Pause {
        std::mutex mutex;
        std::condition_variable resumed;
        bool go = false;
    };
    std::shared_ptr<Pause> pause_ = std::make_shared<Pause>();
    std::mutex holdMutex_;
    std::condition_variable released_;
    bool held_ = false;
};

// Server URLs whose download host is the given one (a map-data server's), every other host its
// built-in default.
std::shared_ptr<ServerUrlList> serverUrlsWithDownloadHost(const std::string& host);

}  // namespace testing_support
