// Downloads a city's suggestion lexicon update from the download server, resuming a partial
// file, and hands the complete package to the map engine.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "protocol/base_request.h"
#include "protocol/decode_cake.h"

class SuggestWordRequest : public BaseRequest {
public:
    // Told the city id's decimal text when the lexicon is up to date (code 200 or 204).
    using CityFinishedAction = std::function<void(const std::string& cityId)>;

    SuggestWordRequest(std::weak_ptr<void> delegate, CityFinishedAction finishAction);
    ~SuggestWordRequest() override;

    // 0 when started or already downloading; -1 when the city's province is unknown.
    int updateSuggestWordWithCityID(int cityId);
    // Sends the plain form body to the current lexicon address of the server list.
    void queryWithPlainPara();

    int lr = 0;
    uint64_t rs = 0;
    int nr = 0;
    std::string fileName;
    std::string provinceName;
    bool isDataBody = false;
    uint16_t responseCode = 0;
    bool downloading() const { return isLoading_; }
    // One chunk of the answer (public so chunked answers can be fed in tests).
    void parseServerData(const std::vector<uint8_t>& data);

protected:
    void createQueryPara() override;
    void resetParaForNewRequest() override;
    void requestDidReceiveData(HttpConnection& connection, const std::vector<uint8_t>& data) override;
    void requestFinishedData(HttpConnection& connection, const std::vector<uint8_t>& data) override;
    void requestFailed(HttpConnection& connection) override;

private:
    void responseAction(uint16_t code);
    void saveByteStream(std::span<const uint8_t> data, DataRange range);
    void closeFile();
    void finishHandle();

    std::weak_ptr<void> cityDelegate_;
    CityFinishedAction cityFinishedAction_;
    std::FILE* swfp = nullptr;
    std::unique_ptr<DecodeCake> decodeCake;
    // The cake reader's owner token: lives exactly as long as this request.
    std::shared_ptr<int> cakeOwner_ = std::make_shared<int>(0);
};
