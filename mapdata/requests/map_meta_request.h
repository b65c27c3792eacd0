// The "md" request: the meta block of one region, appended to a resumable meta file from
// which the engine builds the region's data file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "mapdata/requests/download_map_request.h"
#include "protocol/decode_cake.h"

class MapMetaRequest : public DownloadMapRequest {
public:
    // The answer's response code and the HTTP status (0 when no answer came).
    using FinishedRequestAction = std::function<void(int responseCode, int netStatusCode)>;

    MapMetaRequest(MapDataContext context, std::weak_ptr<void> delegate,
                   FinishedRequestAction finishedRequestAction);
    ~MapMetaRequest() override;

    // Opens (or creates) Documents/mapdata/"downloadMap<rid>.meta" and reads where to resume:
    // off = its size and vd = the version in its bytes 10 to 15; under 16 bytes it is emptied.
    // False when the file cannot be used (another request is writing it, or it cannot be opened).
    bool initMetaFile(int32_t regionId);
    void sendMetaRequestWithRid(int32_t regionId);
    // Blocking; throws NotHTTPURLResponse when no answer came at all.
    void sendSynchronousRequest(int32_t regionId);
    // Stops the exchange and closes the meta file, which stays for a later resume.
    void cancelRequest() override;
    void createQueryPara() override;
    // A meta file holds the data file's head (two 24-bit lengths, so each part is under 16 MB)
    // and one bit per tile entry; an answer is at most that and the cake's head.
    static constexpr size_t kMaxMetaFileBytes =
        10 + 2 * ((size_t{1} << 24) - 1) + (((size_t{1} << 24) - 1) / 6 + 13) / 8;
    size_t answerBound() const override;

    static std::string metaFilePath(const std::string& mapDataFolder, int32_t regionId);

    int32_t rid = 0;
    uint64_t off = 0;
    std::string vd;
    bool isDataBody = false;
    uint16_t responseCode = 0;
    int32_t netStatusCode = 0;
    std::string metaFileName;

private:
    void finishedData(LightWeightHttpConnect& connection) override;
    void requestFailed(LightWeightHttpConnect& connection) override;
    void didReceiveData(LightWeightHttpConnect& connection, std::span<const uint8_t> chunk) override;
    void syncFinishedData(LightWeightHttpConnect& connection,
                          const std::vector<uint8_t>& body) override;
    void responseAction(uint16_t code);
    void saveByteStream(std::span<const uint8_t> data, DataRange range);
    void closeMetaFile();
    void deleteMetaFile();
    // The answer ended with HTTP 200: build the region from the meta file.
    void finishAnswer(int status);
    void report();

    std::weak_ptr<void> delegate_;
    FinishedRequestAction finishedRequestAction_;
    std::FILE* fileHandle = nullptr;
    bool claimed_ = false;    // this request is the meta file's one writer
    bool codeSeen_ = false;   // an item 21 came
    bool storeFailed_ = false;
    std::unique_ptr<DecodeCake> decodeCake;
};
