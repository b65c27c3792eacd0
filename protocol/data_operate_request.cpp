/*
 * Builds the parameter text of record operations on the search server and picks the result object
 * each operation fills. DataOperateRequest appends the shared dty, op, subty, hs and session
 * pieces after the base text, then calls appendOwnPieces, where each subclass adds its fields in a
 * fixed order. Subclasses set op or dty at construction or through setters. They may replace the
 * result with a fresh object in resetParaForNewRequest. They parse the decoded map only into a
 * result of the class they expect.
 */
#include "protocol/data_operate_request.h"

#include "protocol/records/json_data_operate_result.h"
#include "context/auxiliary_func.h"
#include "context/context.h"
#include "protocol/data_operate_result.h"
#include "context/server_url_list.h"

namespace {

// The search address is read once, at construction; a later change to the server list does not
// reach requestUrl by itself.
std::string searchUrl() {
    Context& context = Context::current();
    return context.serverUrlList() ? context.serverUrlList()->urlNewPoiTraffic : std::string();
}

// The logged-in user's session id, or nothing.
std::optional<std::string> sessionId() {
    return Context::current().userSessionId();
}

}  // namespace

DataOperateRequest::DataOperateRequest(std::weak_ptr<void> delegate,
                                       FinishedRequestAction finishedRequestAction)
    : BaseRequest(std::move(delegate), std::move(finishedRequestAction)) {
    // These become the base pieces "&v=13" and "&at=d"; at "d" also places failures in the search
    // family, which falls back and repeats.
    v = kVersion;
    at = "d";
    requestUrl = searchUrl();
}

void DataOperateRequest::appendPiece(const char* name, const std::optional<std::string>& value) {
    // A missing value and an empty one are treated alike: no piece at all.
    if (value && !value->empty())
        requestParameter_ += std::string("&") + name + "=" + withoutParameterBreaks(*value);
}

void DataOperateRequest::createQueryPara() {
    BaseRequest::createQueryPara();
    // Example: dty 22, op "r", subty 0 gives "&dty=22&op=r"; dty and op are always sent, even when
    // 0 or empty.
    requestParameter_ += "&dty=" + std::to_string(dty) + "&op=" + withoutParameterBreaks(op);
    if (subty != 0) requestParameter_ += "&subty=" + std::to_string(subty);
    appendPiece("hs", hs);
    appendPiece("sessionid", sessionId());
    // Subclass pieces come last, after the session id.
    appendOwnPieces();
}

RetrieveDataOperateRequest::RetrieveDataOperateRequest(std::weak_ptr<void> delegate,
                                                       FinishedRequestAction finishedRequestAction)
    : DataOperateRequest(std::move(delegate), std::move(finishedRequestAction)) {
    op = "r";
}

void RetrieveDataOperateRequest::appendOwnPieces() {
    appendPiece("dataid", dataId);
    appendPiece("nf", nf);
}

std::shared_ptr<RequestResult> RetrieveDataOperateRequest::resultForDataType(int dty) {
    // The context's maker may return null; resetParaForNewRequest then keeps whatever result was
    // set before.
    if (dty == 21) return std::make_shared<UserSurveyOpResult>();
    // Places and channel records belong to the records above the protocol.
    return Context::current().recordResultForDataType(dty);
}

void RetrieveDataOperateRequest::resetParaForNewRequest() {
    DataOperateRequest::resetParaForNewRequest();
    if (auto fresh = resultForDataType(dty)) setResult(std::move(fresh));
}

void RetrieveDataOperateRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map,
                                                      const std::vector<uint8_t>& data) {
    if (data.empty()) return;
    // A result of another class, such as one set through setResult, is left unfilled. Of the
    // operations here, only reading passes the inflated bytes on to its parser.
    if (auto retrieved = std::dynamic_pointer_cast<RetrieveDataOpResult>(result()))
        retrieved->parseRetrieveDataOpResultWithXmap(*map, data);
}

CreateDataOperateRequest::CreateDataOperateRequest(std::weak_ptr<void> delegate,
                                                   FinishedRequestAction finishedRequestAction)
    : DataOperateRequest(std::move(delegate), std::move(finishedRequestAction)) {
    op = "c";
}

void CreateDataOperateRequest::appendOwnPieces() {
    appendPiece("entity", entity);
}

void CreateDataOperateRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map,
                                                    const std::vector<uint8_t>& data) {
    // Nothing is parsed for an empty body; the created record's parser gets only the map.
    if (data.empty()) return;
    if (auto created = std::dynamic_pointer_cast<CreateDataOpResult>(result()))
        created->parseCreateDataOpResultWithXmap(*map);
}

CreateRuzaRaduRequest::CreateRuzaRaduRequest(std::weak_ptr<void> delegate,
                                             FinishedRequestAction finishedRequestAction)
    : CreateDataOperateRequest(std::move(delegate), std::move(finishedRequestAction)) {
    dty = 11;
}

void CreateRuzaRaduRequest::resetParaForNewRequest() {
    CreateDataOperateRequest::resetParaForNewRequest();
    // Replaced on each send so the answer fills a fresh object; dty 11 was set at construction.
    setResult(std::make_shared<CreateRuzaRaduResult>());
}

CreateOrderRequest::CreateOrderRequest(std::weak_ptr<void> delegate,
                                       FinishedRequestAction finishedRequestAction)
    : CreateDataOperateRequest(std::move(delegate), std::move(finishedRequestAction)) {
    dty = 8;
}

void CreateOrderRequest::appendOwnPieces() {
    CreateDataOperateRequest::appendOwnPieces();
    appendPiece("flag", flag);
}

void CreateOrderRequest::resetParaForNewRequest() {
    CreateDataOperateRequest::resetParaForNewRequest();
    setResult(std::make_shared<CreateOrderResult>());
}

UpdateDataOperateRequest::UpdateDataOperateRequest(std::weak_ptr<void> delegate,
                                                   FinishedRequestAction finishedRequestAction)
    : DataOperateRequest(std::move(delegate), std::move(finishedRequestAction)) {
    op = "u";
}

void UpdateDataOperateRequest::appendOwnPieces() {
    appendPiece("entity", entity);
    appendPiece("dataid", dataId);
}

void UpdateDataOperateRequest::resetParaForNewRequest() {
    DataOperateRequest::resetParaForNewRequest();
    // Each send starts from a fresh update result, so an earlier answer's values do not carry into
    // the next.
    setResult(std::make_shared<UpdateDataOpResult>());
}

void UpdateDataOperateRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map,
                                                    const std::vector<uint8_t>& data) {
    if (data.empty()) return;
    if (auto updated = std::dynamic_pointer_cast<UpdateDataOpResult>(result()))
        updated->parseUpdateDataOpResultWithXmap(*map);
}

JsonDataOperateRequest::JsonDataOperateRequest(std::weak_ptr<void> delegate,
                                               FinishedRequestAction finishedRequestAction)
    : DataOperateRequest(std::move(delegate), std::move(finishedRequestAction)) {}

std::string JsonDataOperateRequest::getJsonContent(const std::vector<std::string>& ids) {
    // Example: ids a, empty and b"c give "a","b\"c": the empty id is skipped, and a comma goes
    // only between kept ids.
    std::string joined;
    for (const auto& id : ids) {
        if (id.empty()) continue;
        if (!joined.empty()) joined += ",";
        joined += '"';
        for (char ch : id) {
            // Only quote and backslash are escaped; every other character, control characters
            // included, is copied as it is.
            if (ch == '"' || ch == '\\') joined += '\\';
            joined += ch;
        }
        joined += '"';
    }
    return joined;
}

void JsonDataOperateRequest::setRuzaRaduZanJsonContent(const std::vector<std::string>& ids) {
    const std::string up = getJsonContent(ids);
    // With no usable id, op keeps its earlier value while dty still becomes 11.
    if (!up.empty()) op = AuxiliaryFunc::encodeURL("json{\"up\":[" + up + "]}");
    dty = 11;
}

void JsonDataOperateRequest::setFavouriteDishJsonContent(const std::vector<std::string>& liked,
                                                         const std::vector<std::string>& unliked) {
    const std::string up = getJsonContent(liked), down = getJsonContent(unliked);
    // Example: liked {1} and unliked {} give json{"up":["1"]} before URL encoding; with both lists
    // filled, "up" comes before "down".
    if (!up.empty() && !down.empty())
        op = AuxiliaryFunc::encodeURL("json{\"up\":[" + up + "],\"down\":[" + down + "]}");
    else if (!up.empty())
        op = AuxiliaryFunc::encodeURL("json{\"up\":[" + up + "]}");
    else if (!down.empty())
        op = AuxiliaryFunc::encodeURL("json{\"down\":[" + down + "]}");
    dty = 24;
}

void JsonDataOperateRequest::resetParaForNewRequest() {
    DataOperateRequest::resetParaForNewRequest();
    setResult(std::make_shared<JsonDataOperateResult>());
}

void JsonDataOperateRequest::getResultWithXobject(const std::shared_ptr<Xmap>& map,
                                                  const std::vector<uint8_t>& data) {
    if (data.empty()) return;
    if (auto json = std::dynamic_pointer_cast<JsonDataOperateResult>(result()))
        json->parseResultWithXmap(map.get());
}

void RetrieveFindRequest::appendOwnPieces() {
    // The pieces go dataid, nf, then pic.
    RetrieveDataOperateRequest::appendOwnPieces();
    appendPiece("pic", pic);
}

RetrieveUserSurveyRequest::RetrieveUserSurveyRequest(std::weak_ptr<void> delegate,
                                                     FinishedRequestAction finishedRequestAction)
    : RetrieveDataOperateRequest(std::move(delegate), std::move(finishedRequestAction)) {
    dty = 21;
    nf = "00010304";
}

RetrieveCouponRequest::RetrieveCouponRequest(std::weak_ptr<void> delegate,
                                             FinishedRequestAction finishedRequestAction)
    : RetrieveDataOperateRequest(std::move(delegate), std::move(finishedRequestAction)) {
    dty = 22;
    // Eleven two-digit hex codes; the last, 10, is field 16.
    nf = "0001020304050607080910";
}
