#include "app/resp_for_we_chat_controller.h"

#include <cctype>
#include <climits>
#include <vector>

#include "context/kovra_map_init.h"
#include "kit/ui/containers/navigation_controller.h"
#include "mapscreen/screens/map_view_controller.h"
#include "search/screens/loading_controller.h"
#include "search/records/poi.h"
#include "search/screens/poi_detail_base_controller.h"
#include "search/requests/poi_statistics_request.h"

namespace {

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::string lowerCased(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// A text's leading integer: white space, a sign and digits; 0 when none, clamped when too big.
int intValue(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) break;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

kit::NavigationController* RespForWeChatController::getNavigationController() {
    KovraMapInit* context = KovraMapInit::shared();
    if (!context || !context->mapViewController()) return nullptr;
    return context->mapViewController()->navigationController();
}

RespForWeChatController::PlaceQuery RespForWeChatController::parsePlaceQuery(std::string_view text) {
    PlaceQuery query;
    size_t mark = text.find('?');
    if (mark == std::string_view::npos || mark + 1 >= text.size()) return query;
    for (std::string_view piece : split(text.substr(mark + 1), '&')) {
        std::vector<std::string_view> halves = split(piece, '=');
        if (halves.size() != 2) continue;
        std::string key = lowerCased(halves[0]);
        if (key == "c")
            query.cityId = std::string(halves[1]);
        else if (key == "uid")
            query.placeId = std::string(halves[1]);
    }
    return query;
}

void RespForWeChatController::showPoiDetailView(std::string_view text) {
    PlaceQuery query = parsePlaceQuery(text);
    if (!query.cityId || !query.placeId) return;
    KovraMapInit* context = KovraMapInit::shared();
    if (context) context->openMethods = 3;
    if (context) {
        KovraMapInit::Callbacks& calls = context->callbacks();
        context->addRecord("SEAC");
        if (calls.dismissOtherAlertView) calls.dismissOtherAlertView();
        if (calls.dismissOtherActionSheet) calls.dismissOtherActionSheet();
        if (calls.dismissAllFullScreenView) calls.dismissAllFullScreenView();
    }
    if (query.cityId->empty() || query.placeId->empty()) return;

    auto poi = std::make_shared<Poi>();
    poi->setUuid(*query.placeId);
    poi->setIndex(0);
    poi->setCityId(intValue(*query.cityId));
    if (context && context->poiStatisticsRequest())
        context->poiStatisticsRequest()->sendPoiStatisticsRequest(0, -1, *query.placeId, "weixin");
    auto loading = std::make_shared<LoadingController>(poi, false);
    kit::NavigationController* navigation = getNavigationController();
    if (!navigation) return;
    navigation->popToRootViewController(false);
    loading->hidesBottomBarWhenPushed = true;
    navigation->setNavigationBarHidden(false, false);
    navigation->pushViewController(loading, true);
}

void RespForWeChatController::refreshPoiDetailView() {
    kit::NavigationController* navigation = getNavigationController();
    if (!navigation) return;
    if (auto detail = std::dynamic_pointer_cast<PoiDetailBaseController>(navigation->topViewController()))
        detail->showOrHideWXShareButton();
}
