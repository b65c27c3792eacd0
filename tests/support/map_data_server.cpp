/*
 * A map-download test server built on LoopbackServer. Its one handler at kPath parses the
 * form-encoded body, records it and answers with a cake built from the stored regions. Regions,
 * queued faults, chunk sizes and the record share mutex_. holdAnswers() and releaseAnswers() gate
 * every request before it is parsed. A pauseAfter fault blocks a chunk provider on the shared
 * Pause until resumePaused(). The destructor resumes pauses and releases holds before stop(),
 * because handlers reach this class's members.
 */
#include "tests/support/map_data_server.h"

#include <httplib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "tests/support/cake_writer.h"

namespace testing_support {

namespace {

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Three bytes read big-endian; callers check the size first. For example, 01 02 03 gives 0x010203
// = 66051.
uint32_t be24(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t(b[at]) << 16) | (uint32_t(b[at + 1]) << 8) | b[at + 2];
}

// Version bytes 2 and 3 are packed big-endian into v3, so {1,2,3,4,5,6} gives v3 = 0x0304 = 772.
// Region -3 becomes 0xFFFD, and other ids are cast to 16 bits. The size is filled in only when
// asked for.
CakeRegionVersion cakeVersion(int rid, const MapDataServer::Region& r, bool withSize) {
    CakeRegionVersion v;
    v.regionId = rid == -3 ? 0xFFFD : static_cast<uint16_t>(rid);
    v.v1 = r.version[0];
    v.v2 = r.version[1];
    v.v3 = static_cast<uint16_t>((r.version[2] << 8) | r.version[3]);
    v.v4 = r.version[4];
    v.v5 = r.version[5];
    if (withSize) v.size = static_cast<uint32_t>(r.dataFile.size());
    return v;
}

}  // namespace

MapDataServer::MapDataServer() {
    // The handler captures this, so it relies on the destructor calling stop() before members go.
    handle(kPath, [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); });
}

std::string MapDataServer::host() const { return "127.0.0.1:" + std::to_string(port()); }

// Bytes 2 and 3 read as one number, matching cakeVersion(); for example, {1,2,3,4,5,6} gives
// "1.2.772.5.6".
std::string MapDataServer::versionText(const std::array<uint8_t, 6>& v) {
    return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." +
           std::to_string(v[2] * 256 + v[3]) + "." + std::to_string(v[4]) + "." + std::to_string(v[5]);
}

void MapDataServer::setRegion(int rid, const BuiltRegion& built) {
    Region r;
    r.dataFile = built.dataFile;
    r.metaFile = built.metaFile();
    // The version is the first six bytes of the meta block.
    std::copy(built.metaBlock.begin(), built.metaBlock.begin() + 6, r.version.begin());
    setRegion(rid, std::move(r));
}

void MapDataServer::setRegion(int rid, Region region) {
    std::lock_guard lock(mutex_);
    regions_[rid] = std::move(region);
}

bool MapDataServer::setRegionFromFiles(int rid, const std::string& dataPath) {
    Region r;
    r.dataFile = readFile(dataPath);
    const std::vector<uint8_t> chk = readFile(dataPath + ".chk");
    // The data file must hold the two 24-bit lengths and the six version bytes read below, and the
    // check file its eight leading bytes.
    if (r.dataFile.size() < 12 || chk.size() < 8) return false;
    // Six length bytes plus the two lengths they give; for example, lengths 100 and 20 give a head
    // of 126 bytes.
    const size_t head = 6 + size_t(be24(r.dataFile, 0)) + be24(r.dataFile, 3);
    // Bytes 6 and 7 give, little-endian, the length of the check file's remainder. For example,
    // 0x10 0x00 means 16, so the file must be exactly 24 bytes.
    const size_t bitmapLength = chk[6] | (size_t(chk[7]) << 8);
    if (head > r.dataFile.size() || chk.size() != 8 + bitmapLength) return false;
    const uint32_t e = static_cast<uint32_t>(r.dataFile.size());
    // The meta file is the data file's size as four big-endian bytes, then the data file's head,
    // then the check file without its first eight bytes.
    r.metaFile = {uint8_t(e >> 24), uint8_t(e >> 16), uint8_t(e >> 8), uint8_t(e)};
    r.metaFile.insert(r.metaFile.end(), r.dataFile.begin(), r.dataFile.begin() + head);
    r.metaFile.insert(r.metaFile.end(), chk.begin() + 8, chk.end());
    std::copy(r.dataFile.begin() + 6, r.dataFile.begin() + 12, r.version.begin());
    setRegion(rid, std::move(r));
    return true;
}

void MapDataServer::removeRegion(int rid) {
    std::lock_guard lock(mutex_);
    regions_.erase(rid);
}

void MapDataServer::setChunking(size_t firstChunk, size_t chunkSize) {
    std::lock_guard lock(mutex_);
    firstChunk_ = firstChunk;
    chunkSize_ = chunkSize;
}

void MapDataServer::pushFault(Fault fault) {
    std::lock_guard lock(mutex_);
    faults_.push_back(std::move(fault));
}

void MapDataServer::resumePaused() {
    std::lock_guard lock(pause_->mutex);
    pause_->go = true;
    pause_->resumed.notify_all();
}

std::vector<MapDataServer::MapRequest> MapDataServer::mapRequests() const {
    std::lock_guard lock(mutex_);
    return seen_;
}

MapDataServer::MapRequest MapDataServer::parse(const std::string& body) {
    MapRequest r;
    size_t start = 0;
    int pendingOff = 0;
    bool offPending = false;
    // The loop runs while start <= size, so a trailing empty piece is visited; the last piece sets
    // start to size + 1 and ends it. Values are not URL-decoded, and pieces without '=' are
    // skipped.
    while (start <= body.size()) {
        size_t amp = body.find('&', start);
        if (amp == std::string::npos) amp = body.size();
        const std::string piece = body.substr(start, amp - start);
        start = amp + 1;
        const size_t eq = piece.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = piece.substr(0, eq), value = piece.substr(eq + 1);
        // Text that is not a number reads as 0.
        const long long number = std::strtoll(value.c_str(), nullptr, 10);
        // A repeated key overwrites the earlier value, except that every "rid" is also appended to
        // rids.
        r.fields[key] = value;
        if (key == "at") r.at = value;
        else if (key == "v") r.v = int(number);
        else if (key == "vd") r.vd = value;
        else if (key == "rid") {
            r.rid = int(number);
            r.rids.push_back(int(number));
        } else if (key == "off") {
            r.off = static_cast<uint64_t>(number);
            pendingOff = int(number);
            offPending = true;
        } else if (key == "len" && offPending) {
            r.ranges.emplace_back(pendingOff, int(number));
            offPending = false;
        }
    }
    return r;
}

std::vector<uint8_t> MapDataServer::answerFor(const std::string& body) {
    const MapRequest request = parse(body);
    // answer() reads regions_, so it needs mutex_ held; parse() does not.
    std::lock_guard lock(mutex_);
    return answer(request);
}

std::vector<uint8_t> MapDataServer::answer(const MapRequest& q) {
    CakeWriter cake;
    auto found = regions_.find(q.rid);
    if (q.at == "rq") {
        std::vector<CakeRegionVersion> versions;
        // Only known regions are listed, in request order; unknown ids are left out.
        for (int rid : q.rids) {
            auto it = regions_.find(rid);
            if (it != regions_.end()) versions.push_back(cakeVersion(rid, it->second, q.v == 2));
        }
        cake.response(200);
        if (q.v == 2)
            cake.regionVersionsWithSizes(versions);
        else
            cake.regionVersions(versions);
        return cake.bytes();
    }
    // Every kind other than "rq" needs a known region.
    if (found == regions_.end()) return cake.response(404, "no such region").bytes();
    const Region& r = found->second;
    const std::string current = versionText(r.version);
    if (q.at == "md") {
        // A request with off 0 is answered whatever vd says; only a resume must name the current
        // version.
        if (q.off != 0 && q.vd != current) return cake.response(404, "version changed").bytes();
        // An offset past the end is clamped, giving an empty stream with code 200.
        const size_t from = std::min<uint64_t>(q.off, r.metaFile.size());
        std::vector<uint8_t> stream(r.metaFile.begin() + from, r.metaFile.end());
        return cake.response(200).byteStream(stream).bytes();
    }
    if (q.at == "td") {
        if (q.vd != current) return cake.response(404, "version changed").bytes();
        std::vector<std::span<const uint8_t>> pieces;
        for (auto [off, len] : q.ranges) {
            // The sum is taken in size_t after negatives are rejected, so it cannot overflow int.
            // One bad range fails the whole request.
            if (off < 0 || len < 0 || size_t(off) + size_t(len) > r.dataFile.size())
                return CakeWriter().response(404, "range outside the file").bytes();
            pieces.emplace_back(r.dataFile.data() + off, size_t(len));
        }
        // Tile answers run to megabytes: written once into the answer, handed over uncopied.
        cake.response(200).byteStreamOfPieces(pieces);
        return std::move(cake).bytes();
    }
    // Known regions with any other kind get code 400.
    return cake.response(400, "unknown kind").bytes();
}

void MapDataServer::holdAnswers() {
    std::lock_guard lock(holdMutex_);
    held_ = true;
}

void MapDataServer::releaseAnswers() {
    std::lock_guard lock(holdMutex_);
    held_ = false;
    released_.notify_all();
}

void MapDataServer::serve(const httplib::Request& req, httplib::Response& res) {
    {
        std::unique_lock lock(holdMutex_);
        // Waits before parsing and recording, so a held request is missing from mapRequests()
        // until it is released.
        released_.wait(lock, [this] { return !held_; });
    }
    const MapRequest request = parse(req.body);
    std::optional<Fault> fault;
    std::vector<uint8_t> body;
    size_t first, size;
    {
        std::lock_guard lock(mutex_);
        seen_.push_back(request);
        // Only the first queued fault of this kind, or of any kind, is used and removed; the
        // others stay queued in order.
        for (auto it = faults_.begin(); it != faults_.end(); ++it) {
            if (it->at.empty() || it->at == request.at) {
                fault = *it;
                faults_.erase(it);
                break;
            }
        }
        // Chunk sizes are read under the same lock as the answer, so setChunking() during a
        // request changes later requests only.
        first = firstChunk_;
        size = chunkSize_;
        // Given bytes take precedence over a response code, and either replaces the normal answer.
        // A status fault is still recorded and consumed.
        if (fault && fault->answer)
            body = *fault->answer;
        else if (fault && fault->responseCode)
            body = CakeWriter().response(*fault->responseCode, "fault").bytes();
        else
            body = answer(request);
    }
    // A status fault replaces the answer entirely; its other fields are ignored.
    if (fault && fault->httpStatus != 200) {
        res.status = fault->httpStatus;
        res.set_content("server fault", "text/plain");
        return;
    }
    res.status = 200;
    auto shared = std::make_shared<std::vector<uint8_t>>(std::move(body));
    // A dropAfter beyond the answer is clamped, so the whole answer is sent and then the
    // connection closes without the final chunk.
    const size_t limit = fault && fault->dropAfter ? std::min(*fault->dropAfter, shared->size())
                                                   : shared->size();
    const bool drop = fault && fault->dropAfter;
    // No pause: the point lies beyond every answer.
    const size_t pauseAt = fault && fault->pauseAfter ? *fault->pauseAfter : SIZE_MAX;
    // With no chunking, cut or pause, the answer goes out whole with a Content-Length.
    if (first == 0 && size == 0 && !drop && pauseAt == SIZE_MAX) {
        res.set_content(std::string(shared->begin(), shared->end()), "application/octet-stream");
        return;
    }
    // A zero first chunk takes the chunk size, and a zero chunk size sends the rest in one piece.
    // For example, (10, 0) sends 10 bytes and then the remainder.
    if (first == 0) first = size ? size : shared->size();
    if (size == 0) size = shared->size();
    auto sent = std::make_shared<size_t>(0);
    res.set_chunked_content_provider(
        "application/octet-stream",
        [shared, sent, first, size, limit, drop, pauseAt, pause = pause_](size_t, httplib::DataSink& sink) {
            if (*sent == pauseAt) {
                std::unique_lock lock(pause->mutex);
                pause->resumed.wait(lock, [&] { return pause->go; });
            }
            // At the limit, a cut answer closes the connection and any other answer ends normally.
            if (*sent >= limit) {
                if (drop) return false;  // the connection is closed without the last chunk
                sink.done();
                return true;
            }
            size_t n = std::min(*sent == 0 ? first : size, limit - *sent);
            // Chunks stop at the pause point so the check above meets it exactly. For example,
            // 1000-byte chunks with pauseAfter 1500 send 1000, then 500, then wait.
            if (*sent < pauseAt) n = std::min(n, pauseAt - *sent);
            sink.write(reinterpret_cast<const char*>(shared->data()) + *sent, n);
            *sent += n;
            return true;
        });
}

std::shared_ptr<ServerUrlList> serverUrlsWithDownloadHost(const std::string& host) {
    return std::make_shared<ServerUrlList>([host](std::string_view key) -> std::optional<std::string> {
        // Only the download host key has a value here; every other key gets nullopt.
        if (key == ServerUrlList::kDownloadHost.key) return host;
        return std::nullopt;
    });
}

}  // namespace testing_support
