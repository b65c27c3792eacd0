// Reports to the maker (feedback, error reports, merchants, survey, position), always sent to the
// default search server.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "protocol/base_request.h"

namespace kit {
class NavigationController;
}

class FeedbackResult : public RequestResult {
public:
    void parseResultWithXmap(const Xmap& map);

    int responseCode = 0;
    std::optional<std::string> responseDes;
};

// Action type "f", version 13, "http://<default search host>/ruvarovir/local", whatever the
// server list says. A failed send is not repeated: the finish action gets nothing at once.
class FeedbackRequest : public BaseRequest {
public:
    static constexpr int kVersion = 13;

    FeedbackRequest(std::weak_ptr<void> delegate = {},
                    FinishedRequestAction finishedRequestAction = {});

    // The fixed address of reports and of the action log's upload.
    static std::string defaultFeedbackUrl();

    // Report fields, each sent only when set and not empty, in this order. The screens encode
    // their values; an "&" left in one is escaped so that it cannot start another parameter.
    std::optional<std::string> fe, md, mi, nc, sat, lip;
    void setFe(std::optional<std::string> value) { fe = std::move(value); }
    void setMd(std::optional<std::string> value) { md = std::move(value); }
    void setMi(std::optional<std::string> value) { mi = std::move(value); }
    void setNc(std::optional<std::string> value) { nc = std::move(value); }
    void setSat(std::optional<std::string> value) { sat = std::move(value); }
    void setLip(std::optional<std::string> value) { lip = std::move(value); }

    void sendFeedbackRequest() { sendRequest(); }

    // Yes for nothing or an empty text (white space counts as text).
    static bool isEmptyOrWhitespace(const std::optional<std::string>& text);

    // Posted first by commonHandleWithResult, for the report screens' waiting views that the
    // app wires: userInfo "accepted" (a bool) and, when accepted, "message" (the confirmation).
    static constexpr const char* kReportHandledNotification = "FeedbackReportHandled";

    // The common ending of the report screens: the loading view hidden, confirmation and one
    // screen back on success, else an alert; the action log records "SJB" or "SJC".
    static void commonHandleWithResult(const std::shared_ptr<FeedbackResult>& result,
                                       kit::NavigationController* navigationController);

protected:
    void createQueryPara() override;
    void resetParaForNewRequest() override;
    void getResultWithXobject(const std::shared_ptr<Xmap>& map,
                              const std::vector<uint8_t>& data) override;
    void requestFailed(HttpConnection& connection) override;
    // Appends "&name=value" when the value is set and not empty.
    void appendPiece(const char* name, const std::optional<std::string>& value);
};
