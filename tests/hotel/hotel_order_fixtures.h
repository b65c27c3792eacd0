// Orders, hotels and answers for the hotel order tests, and a request fixture whose hotel-order
// and partner services are the plain loopback server.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "context/server_url_list.h"
#include "hotel/records/hotel_order.h"
#include "hotel/records/room_type_dynamic_info.h"
#include "kit/base/date_format.h"
#include "search/records/hotel_poi.h"
#include "tests/protocol/request_fixture.h"

namespace hotel_testing {

using namespace request_testing;

// A hotel with the packages given as (room type name, vendor id) and the place fields the
// stored order copies.
inline std::shared_ptr<HotelPoi> makeHotel(std::vector<std::string> roomNames = {"大床房"}) {
    auto hotel = std::make_shared<HotelPoi>();
    hotel->uuid = "H-77";
    hotel->name = "栖云酒店";
    hotel->address = "北京市东城区1号";
    hotel->reservationCall = "010-1|010-2";
    hotel->phoneNumber = "010-9";
    hotel->location = {116.39712f, 39.9f};
    hotel->status = 1;
    hotel->ruzaRaduMode = 3;
    hotel->brandId = "77";
    hotel->fangXingArray.emplace();
    int n = 0;
    for (const auto& name : roomNames) {
        auto package = std::make_shared<FangXingTaoCan>();
        package->mingCheng = name;
        package->fangXingId = "R" + std::to_string(n);
        package->taoCanId = "P" + std::to_string(n);
        package->vendorHotelId = "VH" + std::to_string(n);
        package->vendorId = 3;
        hotel->fangXingArray->push_back(package);
        ++n;
    }
    hotel->sortFangXingArray();
    return hotel;
}

inline kit::Date day(const char* ymd) { return *kit::parseDate(std::string(ymd) + " 12:00:00", "yyyy-MM-dd HH:mm:ss"); }

// An order of one room at 598 for 11 to 12 December 2014, guest 张三, phone 15400138000.
inline std::shared_ptr<HotelOrder> makeOrder(double unitPrice = 598) {
    auto order = std::make_shared<HotelOrder>();
    order->hotelPoi = makeHotel();
    order->roomTypeDynamicInfo = std::make_shared<RoomTypeDynamicInfo>();
    order->roomTypeDynamicInfo->unitPrice = unitPrice;
    order->roomTypeDynamicInfo->guestType = "2";
    order->roomTypeDynamicInfo->numOfCanBeOrder = 5;
    order->roomTypeDynamicInfo->numOfLeastOrder = 1;
    order->checkInDate = day("2014-12-11");
    order->checkOutDate = day("2014-12-12");
    order->reservationNum = 1;
    order->phoneNumber = "15400138000";
    order->guestNames = {"张三"};
    order->vendorId = 3;
    return order;
}

inline std::shared_ptr<ReservationTimeOption> option(std::string text, std::optional<std::string> value, int flag = 0) {
    auto o = std::make_shared<ReservationTimeOption>();
    o->timeText = std::move(text);
    o->timeValue = std::move(value);
    o->needGuaranteeFlag = flag;
    return o;
}

// The request fixture with the hotel-order and partner services on the plain loopback server.
class HotelRequestTest : public RequestTest {
protected:
    void SetUp() override {
        RequestTest::SetUp();
        useBase("http://" + server.host());
    }
    void useBase(const std::string& base) {
        auto& settings = *context->softSettingConfig();
        settings.setValue(base, ServerUrlList::kHotelOrderBaseKey);
        settings.setValue(base, ServerUrlList::kThirdPartyBaseKey);
        context->serverUrlList()->resetUrlList();
    }
    // The parameter text of the path's last request from the given piece on.
    std::string lastFrom(const std::string& path, const std::string& piece) {
        auto all = server.received(path);
        if (all.empty()) return "?";
        std::string text = all.back().parameterText.value_or("");
        auto at = text.find(piece);
        return at == std::string::npos ? "?" + text : text.substr(at);
    }
    template <class R>
    std::shared_ptr<R> make() {
        return std::make_shared<R>(listener, requestAction(listener, &Listener::finished));
    }
    bool heard(size_t count = 1) {
        return waitFor([&] { return listener->results.size() >= count; });
    }
};

}  // namespace hotel_testing
