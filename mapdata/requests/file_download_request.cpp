/*
 * Parses the file service's answer and builds the query for a FileDownloadRequest. The constructor
 * takes the download URL from the current context's server list and sets the time-out. Each new
 * request installs an empty FileDownloadResult, which getResultWithXobject fills only when a map
 * and a non-empty body both arrived.
 */
#include "mapdata/requests/file_download_request.h"

#include "context/context.h"
#include "context/server_url_list.h"

void FileDownloadResult::parseResultWithXmap(const Xmap& map) {
    // Each key is optional; a missing one leaves its field at 0 or nullopt.
    if (auto code = map.get<Xint>(0)) responseCode = static_cast<int32_t>(code->value);
    if (auto des = map.get<Xstring>(1)) responseDes = des->string;
    if (auto package = map.get<Xmap>(2)) {
        if (auto v = package->get<Xstring>(1)) version = v->string;
        if (auto u = package->get<Xstring>(2)) url = u->string;
    }
}

FileDownloadRequest::FileDownloadRequest(std::weak_ptr<void> delegate,
                                         FinishedRequestAction finishedRequestAction)
    : BaseRequest(std::move(delegate), std::move(finishedRequestAction)) {
    Context& context = Context::current();
    // Without a server list, requestUrl keeps whatever the base class gave it.
    if (context.serverUrlList()) requestUrl = context.serverUrlList()->urlFileDownload;
    httpConnection().setTimeOutSeconds(kTimeOutSeconds);
}

void FileDownloadRequest::createQueryPara() {
    BaseRequest::createQueryPara();
    // Unset values add nothing to the query.
    if (type) requestParameter_ += "&type=" + withoutParameterBreaks(*type);
    if (version) requestParameter_ += "&version=" + withoutParameterBreaks(*version);
}

void FileDownloadRequest::resetParaForNewRequest() {
    BaseRequest::resetParaForNewRequest();
    // A fresh result means a version or URL from an earlier answer cannot survive into this one.
    setResult(std::make_shared<FileDownloadResult>());
}

void FileDownloadRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map,
                                               const std::vector<uint8_t>& data) {
    // If result_ holds some other result type, the cast yields null and nothing is parsed.
    auto result = std::dynamic_pointer_cast<FileDownloadResult>(result_);
    if (map && !data.empty() && result) result->parseResultWithXmap(*map);
}
