#include "feedback/requests/report_error_request.h"

#include <algorithm>

ReportErrorRequest::ReportErrorRequest(std::string poiUuid, std::weak_ptr<void> delegate,
                                       FinishedRequestAction finishedRequestAction)
    : FeedbackRequest(std::move(delegate), std::move(finishedRequestAction)), uuid_(std::move(poiUuid)) {
    fe = std::string();
}

std::string ReportErrorRequest::escapeDetail(const std::string& value) {
    std::string out = value;
    std::replace(out.begin(), out.end(), '-', '~');
    std::replace(out.begin(), out.end(), '_', '~');
    return out;
}

std::string ReportErrorRequest::codedReport(const std::string& uuid, int code, const Fields& fields) {
    std::string text = uuid + "_" + std::to_string(code);
    for (const auto& [key, value] : fields) {
        const std::string escaped = escapeDetail(value);
        if (!escaped.empty()) text += "-" + key + ":" + escaped;
    }
    return text;
}

void ReportErrorRequest::send(std::string text) {
    md = std::move(text);
    sendFeedbackRequest();
}

void ReportErrorRequest::sendErrorWithCode(int code) { send(uuid_ + "_" + std::to_string(code)); }

void ReportErrorRequest::sendErrorWithCode(int code, const Fields& fieldDictionary) {
    send(codedReport(uuid_, code, fieldDictionary));
}

void ReportErrorRequest::sendErrorWithMdStr(const std::string& text) { send(uuid_ + text); }

void ReportErrorRequest::sendNameErrorWithName(const std::string& name, const std::string& type,
                                               const std::string& phoneNum) {
    Fields fields{{kMerchantName, name}};
    if (!type.empty()) fields.emplace_back(kMerchantType, type);
    if (!phoneNum.empty()) fields.emplace_back(kUserPhone, phoneNum);
    sendErrorWithCode(kNameError, fields);
}

void ReportErrorRequest::sendOtherErrorWithContent(const std::string& content, const std::string& phoneNum) {
    // The description is what the user came to report: without it the report says nothing.
    Fields fields{{kErrorDescription, content}};
    if (!phoneNum.empty()) fields.emplace_back(kUserPhone, phoneNum);
    sendErrorWithCode(kOtherError, fields);
}
