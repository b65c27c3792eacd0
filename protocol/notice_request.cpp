/*
 * Builds requests aimed at the server list's notice address; each new send starts with an empty
 * NoticeResult that the answer map fills.
 */
#include "protocol/notice_request.h"

#include "context/context.h"
#include "context/server_url_list.h"

namespace {

std::string noticeUrl() {
    Context& context = Context::current();
    // Without a server list, the URL is empty.
    return context.serverUrlList() ? context.serverUrlList()->urlNotice : std::string();
}

}  // namespace

NoticeRequest::NoticeRequest(std::weak_ptr<void> delegate, FinishedRequestAction finishedRequestAction)
    : BaseRequest(std::move(delegate), std::move(finishedRequestAction)) {
    v = kVersion;
    requestUrl = noticeUrl();
}

void NoticeRequest::resetParaForNewRequest() {
    // The server list may have moved the notice service since the last send.
    requestUrl = noticeUrl();
    setResult(std::make_shared<NoticeResult>());
}

void NoticeRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map,
                                         const std::vector<uint8_t>& data) {
    auto notices = std::dynamic_pointer_cast<NoticeResult>(result_);
    // Parsing is skipped for a null map, a result that is not a NoticeResult, or an empty body;
    // the result then stays empty.
    if (map && notices && !data.empty()) notices->parseResultWithXmap(*map, data);
}
