// Feeds arbitrary bytes, decoded as an answer value, to the readers of the search, route, bus
// line, notice and bootstrap answers. The first byte chooses the reader; the rest is the answer.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "channels/records/filter_option.h"
#include "protocol/decode_xobject.h"
#include "protocol/log_in_server.h"
#include "protocol/notice_result.h"
#include "search/records/city_results.h"
#include "search/records/description.h"
#include "search/records/poi.h"
#include "search/records/poi_list_result.h"
#include "search/requests/reverse_locate_poi_request.h"
#include "transit/records/bus_line.h"
#include "transit/records/subway_info.h"
#include "transit/records/traffic_result.h"

namespace {

// The first array among the map's values: the element readers take arrays.
const Xarray* firstArray(const Xmap& map) {
    if (!map.xkeyValuePairArray) return nullptr;
    for (const auto& pair : *map.xkeyValuePairArray)
        if (auto array = xobject_cast<Xarray>(pair.xObject)) return array.get();
    return nullptr;
}

void readBootstrap(const Xmap& map) {
    static auto login = std::make_shared<LogInServer>();
    UpgradeSoftwareVersion upgrade;
    upgrade.parseUpgradeSoftwareVersion(map);
    PromotionItem::parsePromotionItem(map);
    login->parseServerList(map);
    login->parsePromotionList(map);
    login->parseLaunchingShowContent(map);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t selector = data[0];
    const std::vector<uint8_t> bytes(data + 1, data + size);
    auto map = xobject_cast<Xmap>(DecodeXobject::getXobjectWithData(bytes));
    if (!map) return 0;
    switch (selector % 10) {
        case 0: {  // a place search page: places, bus lines, cities, pickers, statuses
            PoiSearchResult result(1);
            result.parseDataListResultWithXmap(map.get(), bytes);
            result.parseDataListResultWithXmap(map.get(), bytes);  // a second page
            break;
        }
        case 1: {  // one place record of the subtype it names
            if (auto poi = Poi::poiWithSubType(Poi::getSubtypeWithData(map.get()))) poi->parsePoiWithXmap(map.get());
            break;
        }
        case 2: {  // a place's description, with its subway times and exits
            Description description;
            description.parseDescriptionWithXmap(map.get());
            description.parseSubwayTimeArrayWithXarray(firstArray(*map));
            description.parseSubwayExitArrayWithXarray(firstArray(*map));
            SubwayExitInfo exit;
            exit.parseSubWayExitInfoWithXmap(map.get());
            SubwayTime time;
            time.parseSubwayTimeWithXmap(map.get());
            break;
        }
        case 3: {  // filter metadata
            FilterOptionValueInfo info;
            info.parseFilterOptionValueInfo(map.get());
            FilterOptionValueInfo::getFilterOptionValueItemArrayWithXarray(firstArray(*map));
            break;
        }
        case 4: {
            ReverseLocatePoiResult result(1);
            result.parseReverseLocatePoiResultWithXmap(map.get(), bytes);
            break;
        }
        case 5: {  // routes: plans, steps, tags, alternative stations, by the requested type
            TrafficResult result;
            result.parseTrafficResultWithXmap(map.get(), bytes, selector / 10 % 4, {}, {});
            break;
        }
        case 6: {
            BusLineResult result;
            result.parseBusLineResultWithXmap(map.get(), bytes);
            result.parseBusLineResultWithXmap(map.get(), bytes);  // a second page
            break;
        }
        case 7: {  // city lists
            CityCenterAndBoundsResult centre;
            centre.parseResultWithXmap(map.get());
            CityAndNumberResult city;
            city.parseResultWithXmap(map.get());
            break;
        }
        case 8: {
            NoticeResult notices;
            notices.parseResultWithXmap(*map, bytes);
            break;
        }
        default: readBootstrap(*map); break;
    }
    return 0;
}
