/*
 * Sends one image upload through BaseRequest and reads the server's response head back into an
 * UploadImageResult. Each send resets the parameters and the address, installs a fresh result,
 * then hands the image and checksum to uploadImageWithImageData. createBaseQueryPara adds the set
 * parameters to the query, and the answer reaches the result through getResultWithXobject.
 */
#include "protocol/upload_image_request.h"

#include "context/context.h"
#include "context/server_url_list.h"

void UploadImageResult::parseDataListResultWithXmap(const Xmap& map, const std::vector<uint8_t>&) {
    if (!map.xkeyValuePairArray) return;
    for (const auto& pair : *map.xkeyValuePairArray) {
        // The return value is ignored, so other keys are simply passed over.
        readResponseHead(pair, responseCode, responseDes);
    }
}

UploadImageRequest::UploadImageRequest(std::weak_ptr<void> delegate, FinishedRequestAction finishedRequestAction)
    : BaseRequest(std::move(delegate), std::move(finishedRequestAction)) {
    requestUrl = uploadUrl();
}

std::string UploadImageRequest::uploadUrl() {
    Context& context = Context::current();
    ServerUrlList fallback;
    // Without a server list, an empty default list is asked for the upload host.
    const ServerUrlList& list = context.serverUrlList() ? *context.serverUrlList() : fallback;
    return ServerUrlList::composeServerUrl(list.defaultHost(ServerUrlList::kUploadHost), kUploadPath);
}

void UploadImageRequest::resetParaForNewRequest() {
    BaseRequest::resetParaForNewRequest();
    requestUrl = uploadUrl();
    setResult(std::make_shared<UploadImageResult>());
}

void UploadImageRequest::createBaseQueryPara() {
    BaseRequest::createBaseQueryPara();
    // Parameters are added in this order, and an absent one is left out; for example, with only
    // type "1" and checksum "c9" set, "&type=1&checksum=c9" is added.
    for (const auto& [name, value] : {std::pair{"type", &type}, std::pair{"refdty", &refdty},
                                      std::pair{"refid", &refid}, std::pair{"checksum", &checksum}})
        if (*value) requestParameter_ += std::string("&") + name + "=" + withoutParameterBreaks(**value);
}

void UploadImageRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map, const std::vector<uint8_t>& data) {
    auto filled = std::dynamic_pointer_cast<UploadImageResult>(result_);
    // An empty answer, or a result of another class, leaves the result as it was.
    if (map && filled && !data.empty()) filled->parseDataListResultWithXmap(*map, data);
}

void UploadImageRequest::sendNewRequest() {
    // The reset comes first, so a fresh result is installed even when the send is then skipped.
    resetParaForNewRequest();
    if (!imageData || !checksum) return;
    uploadImageWithImageData(*imageData, *checksum);
}
