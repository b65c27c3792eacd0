// The file service's query for the newest package of a kind (subway maps) and its answer.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/base_request.h"
#include "protocol/xobject.h"

// Key 0 code, 1 description, 2 a map with 1 the package version and 2 its URL.
class FileDownloadResult : public RequestResult {
public:
    void parseResultWithXmap(const Xmap& map);

    int32_t responseCode = 0;
    std::optional<std::string> responseDes;
    std::optional<std::string> version;
    std::optional<std::string> url;
};

// No action type and no protocol version; posted to the file-download URL the server list
// holds when the request is made, with a 90 s time-out. Nothing repeats it after a failure.
class FileDownloadRequest : public BaseRequest {
public:
    static constexpr double kTimeOutSeconds = 90.0;

    FileDownloadRequest(std::weak_ptr<void> delegate = {},
                        FinishedRequestAction finishedRequestAction = {});

    void setType(std::optional<std::string> value) { type = std::move(value); }
    void setVersion(std::optional<std::string> value) { version = std::move(value); }

    std::optional<std::string> type;
    std::optional<std::string> version;

protected:
    // The base pieces, then "&type=…" and "&version=…" when set.
    void createQueryPara() override;
    void resetParaForNewRequest() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map,
                              const std::vector<uint8_t>& data) override;
};
