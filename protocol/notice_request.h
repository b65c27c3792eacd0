// Fetches the notice server's announcements for the "more" screen's banner.
#pragma once

#include "protocol/base_request.h"
#include "protocol/notice_result.h"

// Version 13, no action type, the notice URL of the server list. The position is never sent:
// only the "&lt=2" of the location pieces.
class NoticeRequest : public BaseRequest {
public:
    static constexpr int kVersion = 13;

    NoticeRequest(std::weak_ptr<void> delegate = {},
                  FinishedRequestAction finishedRequestAction = {});

protected:
    void resetParaForNewRequest() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map,
                              const std::vector<uint8_t>& data) override;
};
