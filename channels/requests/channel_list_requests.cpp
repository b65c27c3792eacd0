/*
 * Implements the film, cinema, group-purchase shop, show and exhibition list requests on top of
 * DataListRequest. Each passes its data type, field list and the context's filter dictionary for
 * its channel to the base constructor. Each makeResult builds that channel's own result class for
 * city c. The cinema and shop lists also override the reset of a new request to list around a
 * chosen point. The film, cinema and shop lists append one id parameter after the shared ones.
 */
#include "channels/requests/channel_list_requests.h"

#include "channels/records/channel_list_results.h"
#include "channels/requests/film_request.h"
#include "channels/requests/group_purchase_request.h"
#include "context/context.h"
#include "engine/map_engine.h"

namespace {

// The cinema and shop lists replace the device position by a chosen point, when there is one.
void useSelectedLocation(kit::Point point, int& lc, float& lx, float& ly) {
    // A point counts only when both coordinates are positive, so (0, 0) or a negative coordinate
    // keeps the device position.
    if (!(point.x > 0 && point.y > 0)) return;
    MapEngine* engine = Context::current().mapEngine().get();
    // Without a map engine the city becomes 0, but the coordinates are still replaced.
    lc = engine ? engine->getCityIdFromLonLat({point.x, point.y}) : 0;
    lx = point.x;
    ly = point.y;
}

}  // namespace

GroupPurchaseRequest::GroupPurchaseRequest(std::weak_ptr<void> delegate, FinishedRequestAction action)
    : DataListRequest(kDataType, kFields, Context::current().groupPurchaseFilters(), std::move(delegate),
                      std::move(action)) {}
std::shared_ptr<DataListResult> GroupPurchaseRequest::makeResult() const {
    return std::make_shared<GroupPurchaseResult>(c);
}

FilmRequest::FilmRequest(std::weak_ptr<void> delegate, FinishedRequestAction action)
    : DataListRequest(kDataType, kFields, Context::current().filmFilters(), std::move(delegate), std::move(action)) {}
std::shared_ptr<DataListResult> FilmRequest::makeResult() const { return std::make_shared<FilmResult>(c); }
void FilmRequest::appendOwnPara() {
    auto held = dataListResult();
    if (!held || held->dataListArray.empty()) return;
    // The server continues after the last loaded film, so its uuid becomes mvuid; a last entry
    // that is not a Film leaves the earlier mvuid in place.
    if (auto last = std::dynamic_pointer_cast<Film>(held->dataListArray.back())) mvuid = last->uuid;
    // While the list is still empty the early return skips this, so a mvuid set by the caller is
    // sent only once films are loaded.
    if (mvuid) requestParameter_ += "&mvuid=" + withoutParameterBreaks(*mvuid);
}

FilmNewsRequest::FilmNewsRequest(std::weak_ptr<void> delegate, FinishedRequestAction action)
    : DataListRequest(3, "202122232425262728292a2b2c", Context::current().filmFilters(), std::move(delegate),
                      std::move(action)) {}
void FilmNewsRequest::resetParaForNewRequest() {
    DataListRequest::resetParaForNewRequest();
    // Runs after the base reset, so the chosen point is what the new first page uses.
    useSelectedLocation(selLocation, lc, lx, ly);
}
std::shared_ptr<DataListResult> FilmNewsRequest::makeResult() const { return std::make_shared<FilmNewsResult>(c); }
void FilmNewsRequest::appendOwnPara() {
    // Unlike the film list, the cinema list always sends a set mvuid, since here it names the one
    // film whose cinemas are listed.
    if (mvuid) requestParameter_ += "&mvuid=" + withoutParameterBreaks(*mvuid);
}

GroupPurchaseShopRequest::GroupPurchaseShopRequest(std::weak_ptr<void> delegate, FinishedRequestAction action)
    : DataListRequest(16, "505152535455565758595a5b5c", Context::current().groupPurchaseFilters(),
                      std::move(delegate), std::move(action)) {}
void GroupPurchaseShopRequest::resetParaForNewRequest() {
    DataListRequest::resetParaForNewRequest();
    useSelectedLocation(selLocation, lc, lx, ly);
}
std::shared_ptr<DataListResult> GroupPurchaseShopRequest::makeResult() const {
    return std::make_shared<GroupPurchaseShopResult>(c);
}
void GroupPurchaseShopRequest::appendOwnPara() {
    if (tguid) requestParameter_ += "&tguid=" + withoutParameterBreaks(*tguid);
}

ShowRequest::ShowRequest(std::weak_ptr<void> delegate, FinishedRequestAction action)
    : DataListRequest(13, "00010304070" "80a121a100f", Context::current().showFilters(), std::move(delegate),
                      std::move(action)) {}
std::shared_ptr<DataListResult> ShowRequest::makeResult() const { return std::make_shared<ShowResult>(c); }

ExhibitionRequest::ExhibitionRequest(std::weak_ptr<void> delegate, FinishedRequestAction action)
    : DataListRequest(14, "0001030407081012161718190a0f", Context::current().exhibitionFilters(),
                      std::move(delegate), std::move(action)) {}
std::shared_ptr<DataListResult> ExhibitionRequest::makeResult() const {
    return std::make_shared<ExhibitionResult>(c);
}
