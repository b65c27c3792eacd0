/*
 * Fetches a region's meta block into "<folder>/downloadMap<rid>.meta" and resumes behind bytes
 * already stored. initMetaFile claims that path and opens the file, taking the resume offset and a
 * version string from it. It also wires a DecodeCake whose code and byte callbacks feed
 * responseAction and saveByteStream. Answers arrive via didReceiveData and finishedData, or via
 * syncFinishedData. finishAnswer then hands a built file to the map engine and removes it, and
 * report passes the response code and net status to the finished action. closeMetaFile releases
 * the claim.
 */
#include "mapdata/requests/map_meta_request.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <set>

#include "engine/map_engine.h"
#include "kit/runloop/run_loop.h"

namespace {

// The on-demand downloader and a city download may ask for the meta block of the same region
// at once; one writer per meta file keeps their appends from interleaving.
struct MetaFileClaims {
    std::mutex mutex;
    std::set<std::string> paths;
    // Returns false when another request already holds the path.
    bool claim(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        return paths.insert(path).second;
    }
    void release(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex);
        paths.erase(path);
    }
};

// A function-local static, initialized once even under concurrent first calls.
MetaFileClaims& claims() {
    static MetaFileClaims instance;
    return instance;
}

// responseAction deletes the meta file on these codes.
bool isDeletingCode(uint16_t code) { return code == 400 || code == 401 || code == 404; }

}  // namespace

MapMetaRequest::MapMetaRequest(MapDataContext context, std::weak_ptr<void> delegate,
                               FinishedRequestAction finishedRequestAction)
    : DownloadMapRequest(std::move(context)),
      delegate_(std::move(delegate)),
      finishedRequestAction_(std::move(finishedRequestAction)) {
    at = "md";
    v = 1;
}

MapMetaRequest::~MapMetaRequest() { cancelRequest(); }

std::string MapMetaRequest::metaFilePath(const std::string& mapDataFolder, int32_t regionId) {
    return mapDataFolder + "/downloadMap" + std::to_string(regionId) + ".meta";
}

bool MapMetaRequest::initMetaFile(int32_t regionId) {
    // Closing first releases any earlier claim, so a request never holds two paths.
    closeMetaFile();
    isDataBody = false;
    codeSeen_ = false;
    storeFailed_ = false;
    responseCode = 0;
    rid = regionId;
    off = 0;
    vd.clear();
    const std::string folder = context_.mapDataFolder();
    metaFileName = metaFilePath(folder, rid);
    // A held path fails this request; the caller then reports net status 0.
    if (!claims().claim(metaFileName)) return false;
    claimed_ = true;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A folder in the meta file's place is someone else's: it is not removed, the region just
    // cannot be fetched.
    fileHandle = std::fopen(metaFileName.c_str(), "r+b");
    // "r+b" keeps existing bytes. A new file is created only when the file is missing, and any
    // other open error fails.
    if (!fileHandle && errno == ENOENT) fileHandle = std::fopen(metaFileName.c_str(), "w+b");
    if (!fileHandle) {
        closeMetaFile();
        return false;
    }
    struct stat st {};
    // Non-regular files are also refused, so only a plain file is ever truncated or appended to.
    if (fstat(fileno(fileHandle), &st) != 0 || !S_ISREG(st.st_mode)) {
        closeMetaFile();
        return false;
    }
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    unsigned char v6[6];
    // For a file of at least 16 bytes, six bytes at offset 10 form vd and the whole size becomes
    // off; bytes 3,1,1,2,4,5 give "3.1.258.4.5".
    if (size >= 16 && std::fseek(fileHandle, 10, SEEK_SET) == 0 &&
        std::fread(v6, 1, 6, fileHandle) == 6) {
        off = size;
        vd = std::to_string(v6[0]) + "." + std::to_string(v6[1]) + "." +
             std::to_string(v6[2] * 256 + v6[3]) + "." + std::to_string(v6[4]) + "." +
             std::to_string(v6[5]);
    } else {
        // The flush before ftruncate keeps buffered stdio bytes from landing after the cut.
        std::fflush(fileHandle);
        if (ftruncate(fileno(fileHandle), 0) != 0) {
            closeMetaFile();
            return false;
        }
        off = 0;
    }
    // All later writes append.
    std::fseek(fileHandle, 0, SEEK_END);
    decodeCake = std::make_unique<DecodeCake>(selfToken(), [this](uint16_t c) { responseAction(c); });
    decodeCake->setByteStreamAction(
        [this](std::span<const uint8_t> data, DataRange range) { saveByteStream(data, range); });
    return true;
}

void MapMetaRequest::createQueryPara() {
    // vd is sent only when resuming; with off 0 the query ends at vs.
    requestParameter = "at=" + at + "&v=" + std::to_string(v) + "&rid=" + std::to_string(rid) +
                       "&off=" + std::to_string(off) + "&vs=" + kAppVersion;
    if (off != 0) requestParameter += "&vd=" + vd;
}

// The answer may hold a whole meta file plus DecodeCake::kMaxHeadBytes.
size_t MapMetaRequest::answerBound() const { return kMaxMetaFileBytes + DecodeCake::kMaxHeadBytes; }

void MapMetaRequest::sendMetaRequestWithRid(int32_t regionId) {
    // The old exchange stops before initMetaFile resets the file state it writes to.
    DownloadMapRequest::cancelRequest();
    if (!initMetaFile(regionId)) {
        // Reported from the loop, as an answer would be, not from inside the caller's send.
        netStatusCode = 0;
        std::weak_ptr<void> alive = selfToken();
        // The token keeps the posted report from running after this request is gone.
        kit::RunLoop::main().post([this, alive] {
            if (alive.lock()) report();
        });
        return;
    }
    queryWithPlainPara();
}

void MapMetaRequest::sendSynchronousRequest(int32_t regionId) {
    // The blocking path reports directly, since the caller is already waiting for the outcome.
    if (!initMetaFile(regionId)) {
        netStatusCode = 0;
        report();
        return;
    }
    DownloadMapRequest::sendSynchronousRequest();
}

void MapMetaRequest::cancelRequest() {
    DownloadMapRequest::cancelRequest();
    // Closing keeps a non-empty file for a later resume.
    closeMetaFile();
}

void MapMetaRequest::closeMetaFile() {
    if (fileHandle) {
        // Nothing came (an empty answer, a failure before the first byte): an empty file
        // resumes nothing, so none is left behind.
        struct stat st {};
        const bool empty = fstat(fileno(fileHandle), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
        std::fclose(fileHandle);
        fileHandle = nullptr;
        // The file is removed only under this request's claim, never one another request is
        // writing.
        if (empty && claimed_) std::remove(metaFileName.c_str());
    }
    if (claimed_) {
        claims().release(metaFileName);
        claimed_ = false;
    }
}

void MapMetaRequest::deleteMetaFile() {
    // claimed_ is read first because closeMetaFile clears it.
    const bool mine = claimed_;
    if (fileHandle) {
        std::fclose(fileHandle);
        fileHandle = nullptr;
    }
    if (mine) std::remove(metaFileName.c_str());
    closeMetaFile();
}

void MapMetaRequest::responseAction(uint16_t code) {
    responseCode = code;
    codeSeen_ = true;
    if (isDeletingCode(code)) deleteMetaFile();
}

void MapMetaRequest::saveByteStream(std::span<const uint8_t> data, DataRange range) {
    // An answer that says it failed carries no meta bytes worth keeping.
    if (!fileHandle || storeFailed_ || (codeSeen_ && responseCode != 200)) return;
    // The check avoids overflow: with size 10, location 8 and length 5, 5 > 2, so the piece is
    // dropped.
    if (range.location > data.size() || range.length > data.size() - range.location) return;
    if (range.length == 0) return;
    const long before = std::ftell(fileHandle);
    const size_t written = std::fwrite(data.data() + range.location, 1, range.length, fileHandle);
    if (written != range.length || std::fflush(fileHandle) != 0) {
        // A half-written piece would shift every later byte: cut the file back so a later
        // resume asks for exactly what is missing.
        storeFailed_ = true;
        // If ftell failed, nothing is cut, but storeFailed_ still stops further writes.
        if (before >= 0 && ftruncate(fileno(fileHandle), before) == 0)
            std::fseek(fileHandle, 0, SEEK_END);
        return;
    }
}

void MapMetaRequest::didReceiveData(LightWeightHttpConnect&, std::span<const uint8_t> chunk) {
    isDataBody = true;
    if (decodeCake) decodeCake->decodeCakeChunk(chunk);
}

void MapMetaRequest::finishAnswer(int status) {
    // A store failure reports net status 0 whatever HTTP said.
    if (storeFailed_) {
        closeMetaFile();
        netStatusCode = 0;
        return report();
    }
    // A 400, 401 or 404 code already deleted and closed the file, so fileHandle is null and
    // nothing is built.
    const bool built = fileHandle && (!codeSeen_ || responseCode == 200);
    if (built) {
        const std::string path = metaFileName;
        // Closing flushes the file before the engine reads it.
        closeMetaFile();
        if (context_.mapEngine) context_.mapEngine->initRegion(path, rid);
        // The file is removed even when no engine was present.
        std::remove(path.c_str());
    } else {
        closeMetaFile();
    }
    netStatusCode = status;
    report();
}

void MapMetaRequest::finishedData(LightWeightHttpConnect& connection) {
    // Flushing the decoder first lets its last callbacks land before the outcome is judged.
    if (decodeCake) decodeCake->finishCakeChunks();
    finishAnswer(connection.statusCode());
}

void MapMetaRequest::syncFinishedData(LightWeightHttpConnect& connection,
                                      const std::vector<uint8_t>& body) {
    isDataBody = true;
    if (decodeCake) decodeCake->decodeCakeData(body);
    finishAnswer(connection.statusCode());
}

void MapMetaRequest::requestFailed(LightWeightHttpConnect& connection) {
    restoreDefaultUrl();
    // A failed exchange keeps its bytes for a resume, unless nothing was written.
    closeMetaFile();
    netStatusCode = connection.statusCode();
    report();
}

void MapMetaRequest::report() {
    // An empty delegate counts as expired, so nothing is ever reported through it.
    if (delegate_.expired() || !finishedRequestAction_) return;
    auto action = finishedRequestAction_;
    action(responseCode, netStatusCode);
}
