// An error report on a place: one feedback request whose only piece is the report text "md".
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "protocol/feedback_request.h"

// The report text is the place's uid, "_" and an error code, then "-key:value" for each field
// that is not empty, each value with "-" and "_" written "~" (the server splits on both).
class ReportErrorRequest : public FeedbackRequest {
public:
    // Fields in the order the form shows them; a field with an empty value is left out.
    using Fields = std::vector<std::pair<std::string, std::string>>;

    // Error codes of the report kinds.
    enum Code {
        kPlaceMissing = 510,
        kAddressError = 520,
        kNameError = 530,
        kLocationError = 540,
        kPhoneError = 550,
        kAddPhone = 560,
        kDuplicated = 570,
        kOtherError = 580,
    };
    static constexpr const char* kMerchantName = "商户名称";
    static constexpr const char* kMerchantType = "商户类型";
    static constexpr const char* kUserPhone = "用户电话";
    static constexpr const char* kMerchantAddress = "商户地址";
    static constexpr const char* kMerchantPhone = "商户电话";
    // The key under which the other-error form's description travels.
    static constexpr const char* kErrorDescription = "错误描述";

    ReportErrorRequest(std::string poiUuid, std::weak_ptr<void> delegate,
                       FinishedRequestAction finishedRequestAction);
    static std::shared_ptr<ReportErrorRequest> initWithPoiUUid(std::string poiUuid, std::weak_ptr<void> delegate,
                                                               FinishedRequestAction finishedRequestAction) {
        return std::make_shared<ReportErrorRequest>(std::move(poiUuid), std::move(delegate),
                                                    std::move(finishedRequestAction));
    }

    void sendErrorWithCode(int code);
    void sendErrorWithCode(int code, const Fields& fieldDictionary);
    // The uid followed by a text a form assembled ("_code-key:value…").
    void sendErrorWithMdStr(const std::string& text);
    // Code 530: the name (left out when empty), the type and the phone when not empty.
    void sendNameErrorWithName(const std::string& name, const std::string& type, const std::string& phoneNum);
    // Code 580: the description and the phone when not empty.
    void sendOtherErrorWithContent(const std::string& content, const std::string& phoneNum);
    void sendAddressDuplicatedError() { sendErrorWithCode(kDuplicated); }
    void sendLocationError() { sendErrorWithCode(kLocationError); }

    const std::string& uuid() const { return uuid_; }

    // The coded report text without sending it.
    static std::string codedReport(const std::string& uuid, int code, const Fields& fields);
    // "-" and then "_" written "~".
    static std::string escapeDetail(const std::string& value);

private:
    void send(std::string text);

    const std::string uuid_;
};
