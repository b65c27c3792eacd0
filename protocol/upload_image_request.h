// One JPEG sent to the upload server with the parameters that tie it to a place or a dish.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/base_request.h"

class UploadImageResult : public RequestResult {
public:
    // Key 0 the response code, key 1 its description; later pairs of a key win.
    void parseDataListResultWithXmap(const Xmap& map, const std::vector<uint8_t>& data);

    int32_t responseCode = 0;
    std::optional<std::string> responseDes;
};

// No action type, version 0; posted as a multipart form to "http://<upload host>/hornet/upload",
// whatever the server list says. Nothing is sent (and nobody is told) without both the image
// and its checksum. One object serves the first try and every retry.
class UploadImageRequest : public BaseRequest {
public:
    static constexpr const char* kUploadPath = "/hornet/upload";

    UploadImageRequest(std::weak_ptr<void> delegate = {}, FinishedRequestAction finishedRequestAction = {});

    // The upload server's fixed address.
    static std::string uploadUrl();

    std::optional<std::string> type, refdty, refid, checksum;
    std::optional<std::vector<uint8_t>> imageData;
    void setType(std::optional<std::string> value) { type = std::move(value); }
    void setRefdty(std::optional<std::string> value) { refdty = std::move(value); }
    void setRefid(std::optional<std::string> value) { refid = std::move(value); }
    void setChecksum(std::optional<std::string> value) { checksum = std::move(value); }
    void setImageData(std::optional<std::vector<uint8_t>> value) { imageData = std::move(value); }

    void sendNewRequest();

protected:
    void resetParaForNewRequest() override;
    void createBaseQueryPara() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) override;
};
