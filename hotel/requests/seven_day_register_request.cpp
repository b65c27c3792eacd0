#include "hotel/requests/seven_day_register_request.h"

#include "context/context.h"
#include "context/server_url_list.h"
#include "kit/runloop/run_loop.h"
#include "protocol/xobject.h"

const std::array<RequestTextField<SevenDayRegisterRequest>, 3> SevenDayRegisterRequest::kFields{{
    {"username", &SevenDayRegisterRequest::userName},
    {"mobile", &SevenDayRegisterRequest::mobile},
    {"idcardno", &SevenDayRegisterRequest::idCardNo},
}};

void SevenDayRegisterResult::parseResultWithXmap(const Xmap& map) {
    if (!map.xkeyValuePairArray) return;
    for (const auto& pair : *map.xkeyValuePairArray) {
        readResponseHead(pair, responseCode, responseDes);
    }
}

SevenDayRegisterRequest::SevenDayRegisterRequest(std::weak_ptr<void> delegate,
                                                 FinishedRequestAction finishedRequestAction)
    : BaseRequest(std::move(delegate), std::move(finishedRequestAction)) {
    if (auto& list = Context::current().serverUrlList()) requestUrl = list->urlThirdParty;
}

void SevenDayRegisterRequest::sendNewRequest() {
    if (auto& list = Context::current().serverUrlList()) requestUrl = list->urlThirdParty;
    if (idCardNo && !idCardNo->empty() && requestUrl.rfind("https://", 0) != 0) {
        std::weak_ptr<BaseRequest> weak = weak_from_this();
        kit::RunLoop::main().post([weak] {
            if (auto self = std::static_pointer_cast<SevenDayRegisterRequest>(weak.lock())) self->notifyDelegate(nullptr);
        });
        return;
    }
    sendRequest();
}

void SevenDayRegisterRequest::createQueryPara() {
    createBaseQueryPara();
    requestParameter_ += "&task=" + std::to_string(task);
    appendRequestFields(requestParameter_, *this, kFields);
    setLocationPara();
}

void SevenDayRegisterRequest::resetParaForNewRequest() {
    BaseRequest::resetParaForNewRequest();
    if (auto& list = Context::current().serverUrlList()) requestUrl = list->urlThirdParty;
    setResult(std::make_shared<SevenDayRegisterResult>());
}

void SevenDayRegisterRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map,
                                                   const std::vector<uint8_t>& data) {
    if (!map || data.empty()) return;
    if (auto result = std::dynamic_pointer_cast<SevenDayRegisterResult>(this->result()))
        result->parseResultWithXmap(*map);
}
