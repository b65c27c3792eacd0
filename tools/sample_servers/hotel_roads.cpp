// Hotels of the sample region: the home screen's filters, the list, positions to search near,
// the detail with its packages for the asked stay and the vendors on the search server; the
// room-type check and the membership sign-up on the partner service and the orders (create,
// list, status, cancel) on the order service, both over HTTPS. Orders live in memory while
// the servers run.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/hotel_answers.h"
#include "tests/support/sample_city.h"
#include "tools/sample_servers/roads.h"

namespace sample {
namespace {

using namespace testing_support;

// Paths on the secure server: the order service and the partner service each accept any codes.
constexpr const char* kOrderPath = "/hotelorder/13";
constexpr const char* kPartnerPath = "/thirdparty/13";
constexpr const char* kVendorName = "样例订房";
// The vendor id goes into every package, every order and the vendor answer alike.
constexpr int kVendorId = 3;

// Made-up hotels around the sample centre.
struct SampleHotel {
    const char* name;
    const char* address;
    int lowestPrice;
};
// A hotel's index n is also its uuid "sample-hotel-n".
constexpr SampleHotel kHotels[] = {{"栖云里酒店", "广州市天河区示例路21号", 268},
                                   {"溪岸小筑", "广州市天河区示例路35号", 199},
                                   {"松间旅舍", "广州市天河区样例街8号", 129},
                                   {"云杉商务酒店", "广州市天河区样例街52号", 358},
                                   {"晴川公寓酒店", "广州市越秀区虚构路3号", 288},
                                   {"枫桥客栈", "广州市越秀区虚构路17号", 159}};
constexpr int kHotelCount = sizeof(kHotels) / sizeof(kHotels[0]);

// The packages every hotel offers, each showing one answer of the booking road.
enum class Package { plain, guarantee, full, members };
struct SamplePackage {
    const char* id;
    const char* name;
    int extra;  // on top of the hotel's lowest price
    Package kind;
};
// extra is added to the hotel's lowestPrice. For hotel 0 (268), P3 costs 788 and P4 costs 248.
constexpr SamplePackage kPackages[] = {{"P1", "标准大床房", 0, Package::plain},
                                       {"P2", "豪华双床房", 90, Package::guarantee},
                                       {"P3", "行政套房", 520, Package::full},
                                       {"P4", "会员特惠房", -20, Package::members}};

// Compares against each built uuid in turn. "sample-hotel-6" or any other text gives −1.
int hotelIndex(const std::string& uuid) {
    for (int n = 0; n < kHotelCount; ++n)
        if (uuid == "sample-hotel-" + std::to_string(n)) return n;
    return -1;
}

const SamplePackage* packageById(const std::string& id) {
    for (const auto& p : kPackages)
        if (id == p.id) return &p;
    return nullptr;
}

// Hotels sit on a grid of three columns and two rows: n % 3 − 1 is −1, 0 or 1, and n / 3 − 0.5 is
// −0.5 or 0.5. Distance is 180 + 140·n, so hotel 5 reads "880米".
HotelSpec hotelSpec(int n) {
    HotelSpec spec;
    spec.uuid = "sample-hotel-" + std::to_string(n);
    spec.name = kHotels[n].name;
    spec.address = kHotels[n].address;
    spec.longitude = kSampleCityLongitude + ((n % 3) - 1) * 0.0016;
    spec.latitude = kSampleCityLatitude + ((n / 3) - 0.5) * 0.0014;
    spec.distanceInfo = std::to_string(180 + 140 * n) + "米";
    spec.priceText = "¥" + std::to_string(kHotels[n].lowestPrice) + "起";
    spec.brandId = "sample-brand";
    return spec;
}

// All six hotels come in one answer with total 6, without paging.
XValue hotelList() {
    std::vector<XValue> hotels;
    for (int n = 0; n < kHotelCount; ++n) hotels.push_back(hotelMap(hotelSpec(n)));
    return hotelListAnswer(std::move(hotels), kHotelCount);
}

XValue filters() {
    return hotelFilterAnswer(FilterItems{{"全部区域", -1}, {"天河区", -2}, {"示例路", 1}, {"样例街", 1}, {"越秀区", -2},
                                         {"虚构路", 4}},
                             FilterItems{{"不限", -1}, {"五星级", -1}, {"四星级", -1}, {"经济型", -1}},
                             FilterItems{{"默认排序", -1}, {"价格最低", -1}, {"价格最高", -1}, {"距离最近", -1}});
}

XValue detail(const Received& r) {
    const int n = hotelIndex(r.parameter("dataid").value_or(""));
    // An unknown or missing dataid is answered with a 404 refusal rather than a detail.
    if (n < 0) return orderRefused(404, "没有这家酒店");
    HotelSpec spec = hotelSpec(n);
    spec.introduction = std::string(kHotels[n].name) + "是一家虚构的样例酒店，位于样例城区中心，步行可达地铁站。";
    spec.roomFacilities = "空调 独立卫浴 免费无线上网";
    spec.hotelFacilities = "停车场 餐厅 会议室";
    for (const auto& p : kPackages) {
        PackageSpec package;
        package.roomId = std::string("R") + (p.id + 1);
        package.packageId = p.id;
        package.name = p.name;
        package.price = std::to_string(kHotels[n].lowestPrice + p.extra);
        // The full package looks bookable here; its room-type check says it is full.
        package.roomsLeft = p.kind == Package::full ? 1 : 6;
        package.vendorId = kVendorId;
        package.vendorName = kVendorName;
        // The vendor's id of the hotel is the hotel's own: the room check and the order name it.
        package.vendorHotelId = spec.uuid;
        package.bed = p.kind == Package::guarantee ? "双床" : "大床";
        package.breakfast = "含早";
        package.broadband = "免费宽带";
        if (p.kind == Package::guarantee) package.brief = "需信用卡担保";
        if (p.kind == Package::members) package.brief = "会员专享";
        spec.packages.push_back(packageMap(package));
    }
    return hotelDetailAnswer(spec);
}

XValue positions() {
    std::vector<XValue> places;
    const std::pair<const char*, double> named[] = {{"体育中心", -0.003}, {"体育西路", 0}, {"天河城", 0.003}};
    int n = 0;
    for (const auto& [name, offset] : named) {
        PlaceSpec spec;
        spec.uuid = "sample-position-" + std::to_string(n++);
        spec.name = name;
        spec.longitude = kSampleCityLongitude + offset;
        spec.latitude = kSampleCityLatitude + offset * 0.6;
        spec.address = "广州市天河区";
        places.push_back(placeMap(spec));
    }
    return XValue::map({{0, XValue::integer(200)}, {2, XValue::map({{1, XValue::integer(3)}, {2, maps(places)}})}});
}

// An unknown package or hotel gives refusal 823. Unit and first-night prices are the same,
// lowestPrice + extra. The full package reports 0 bookable rooms even though the detail shows 1
// left.
XValue roomType(const Received& r) {
    const SamplePackage* p = packageById(r.parameter("pkgid").value_or(""));
    const int n = hotelIndex(r.parameter("hotelid").value_or(""));
    if (!p || n < 0) return orderRefused(823, "该房型暂不可预订");
    RoomTypeSpec spec;
    spec.unitPrice = spec.firstNightPrice = kHotels[n].lowestPrice + p->extra;
    spec.bookable = p->kind == Package::full ? 0 : 5;
    // The check-in day text is used as given: each deadline is that text plus a time, e.g. day + "
    // 18:00:00".
    const std::string day = r.parameter("checkindate").value_or("");
    // Arrival by 18:00 needs no guarantee, later arrival does; three rooms or more always do.
    spec.fewRooms = {{"18:00之前", day + " 18:00:00", false, 0}, {"23:59之前", day + " 23:59:00", true, 1}};
    spec.manyRooms = {{"23:59之前", day + " 23:59:00", true, 1}};
    return roomTypeAnswer(spec);
}

// Milliseconds of noon on a "yyyy-MM-dd" day in local time, or now.
int64_t dayMillis(const std::string& ymd) {
    std::tm t{};
    // If the text does not parse as three numbers, the current time in milliseconds is returned
    // instead. Otherwise the fields are shifted to std::tm's base (years since 1900, months from
    // 0).
    if (std::sscanf(ymd.c_str(), "%d-%d-%d", &t.tm_year, &t.tm_mon, &t.tm_mday) != 3) return std::time(nullptr) * 1000LL;
    // tm_isdst = -1 lets mktime work out daylight saving for the local zone; hour 12 makes the
    // result noon.
    t.tm_year -= 1900, t.tm_mon -= 1, t.tm_hour = 12, t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t)) * 1000;
}

// Free cancellation until noon of the check-in day: "yyyy年MM月dd日 HH:mm".
std::string cancelDeadline(const std::string& ymd) {
    int year = 0, month = 0, day = 0;
    // Text that does not parse gives an empty deadline. Month 3, day 5 is printed zero-padded as
    // "03月05日 12:00".
    if (std::sscanf(ymd.c_str(), "%d-%d-%d", &year, &month, &day) != 3) return "";
    char text[64];
    std::snprintf(text, sizeof text, "%04d年%02d月%02d日 12:00", year, month, day);
    return text;
}

// The orders made while the servers run.
class OrderBook {
public:
    // The checks run in order. An unknown package or hotel gives 826. The members package without
    // a membernum gives 822. With no card, the guarantee package or an arrival time without
    // "18:00:00" (an empty rtime counts) gives a guarantee demand. Only then is the order
    // recorded.
    XValue create(const Received& r) {
        const SamplePackage* p = packageById(r.parameter("pkgid").value_or(""));
        const int n = hotelIndex(r.parameter("hotelid").value_or(""));
        if (!p || n < 0) return orderRefused(826, "订单信息不完整，请重新选择房型");
        const bool card = !r.parameter("creditcardno").value_or("").empty();
        if (p->kind == Package::members && r.parameter("membernum").value_or("").empty())
            return orderRefused(822, "该酒店需要会员身份");
        const bool late = r.parameter("rtime").value_or("").find("18:00:00") == std::string::npos;
        if (!card && (p->kind == Package::guarantee || late))
            return guaranteeDemand("1", cancelDeadline(r.parameter("checkindate").value_or("")),
                                   {"样例银行", "示例商业银行", "虚构信用社"});
        std::lock_guard lock(mutex_);
        OrderRecordSpec order;
        // Ids run SAMPLE1000, SAMPLE1001 and so on by count. Cancelling never removes an order, so
        // ids do not repeat while the servers run.
        order.orderId = "SAMPLE" + std::to_string(1000 + orders_.size());
        order.hotelUuid = hotelSpec(n).uuid;
        order.hotelName = kHotels[n].name;
        order.address = kHotels[n].address;
        order.longitude = hotelSpec(n).longitude;
        order.latitude = hotelSpec(n).latitude;
        order.phone = "020-0000-0001";
        order.roomType = p->name;
        order.guests = r.parameter("guests").value_or("");
        // The total is taken from the request as sent, not recomputed from the package price.
        order.price = std::atof(r.parameter("totalprice").value_or("0").c_str());
        order.vendorId = kVendorId;
        order.orderedAt = std::time(nullptr) * 1000LL;
        order.checkIn = dayMillis(r.parameter("checkindate").value_or(""));
        order.checkOut = dayMillis(r.parameter("checkoutdate").value_or(""));
        // checkIn is noon of the check-in day, so twelve hours later is the midnight that ends
        // that day.
        order.reservedUntil = order.checkIn + 12 * 3600 * 1000LL;
        // The made-up hotel confirms at once: a status query finds the order booked.
        order.status = 2;
        orders_.push_back(order);
        return orderConfirmed(order.orderId);
    }
    // The orders the client does not hold yet (their ids are not in its filter).
    XValue sync(const Received& r) {
        // An order is left out when its id appears anywhere in the filter text, matched as a
        // substring.
        const std::string filter = r.parameter("idfilter").value_or("");
        std::lock_guard lock(mutex_);
        std::vector<XValue> records;
        for (const auto& order : orders_)
            if (filter.find(order.orderId) == std::string::npos) records.push_back(orderRecordMap(order));
        return orderSyncAnswer(std::move(records));
    }
    // The status of each asked order (ids joined by ","); 0, which changes nothing, for an
    // order these servers did not make.
    XValue status(const Received& r) {
        const std::string ids = r.parameter("orderids").value_or("");
        std::lock_guard lock(mutex_);
        std::vector<int64_t> statuses;
        size_t start = 0;
        // Using <= includes the last piece, even when it is empty. Empty pieces, as in "a,,b" or a
        // trailing comma, add no status. "SAMPLE1000,SAMPLE1001" gives two statuses in that order.
        while (start <= ids.size()) {
            const size_t comma = std::min(ids.find(',', start), ids.size());
            const std::string id = ids.substr(start, comma - start);
            if (!id.empty()) statuses.push_back(find(id) ? find(id)->status : 0);
            start = comma + 1;
        }
        return orderStatusAnswer(statuses);
    }
    XValue cancel(const Received& r) {
        std::lock_guard lock(mutex_);
        OrderRecordSpec* order = find(r.parameter("orderid").value_or(""));
        if (!order) return orderRefused(404, "没有这个订单");
        // Cancelling only sets status 3. The order stays in the book, so a later sync can still
        // list it.
        order->status = 3;
        return orderUpdated();
    }

private:
    // Every caller holds mutex_ before calling. The pointer stays valid only until orders_ grows.
    OrderRecordSpec* find(const std::string& id) {
        for (auto& order : orders_)
            if (order.orderId == id) return &order;
        return nullptr;
    }
    // Every public method locks this mutex before reading or changing orders_.
    std::mutex mutex_;
    std::vector<OrderRecordSpec> orders_;
};

}  // namespace

void installHotelRoads(SampleServers& servers, SampleServers& secure) {
    servers.on(kSearchPath, "s", "1", "subty=1", [](const Received& r) {
        // appendaction "nosearch" asks for the filter pickers; any other value, or none, gets the
        // full hotel list.
        return Answer::map(r.parameter("appendaction") == "nosearch" ? filters() : hotelList());
    });
    servers.on(kSearchPath, "d", "1", "subty=1", [](const Received& r) { return Answer::map(detail(r)); });
    servers.on(kSearchPath, "s", "5", [](const Received&) { return Answer::map(positions()); });
    servers.server().takeVendorRequests();
    servers.on(kSearchPath, "s", "26", [](const Received&) {
        return Answer::map(vendorAnswer({{kVendorId, kVendorName, "样例订房客服$020-0000-0001", "020-0000-0002"}}));
    });
    // Only the order responder's lambda holds the book, so its orders last as long as that
    // responder does.
    auto book = std::make_shared<OrderBook>();
    secure.on(kPartnerPath, "", "", [](const Received& r) {
        // task "1" is the room-type check. Any other task is the sign-up, whose card number is "M"
        // plus the first four characters of mobile plus "0000": "1234567" gives "M12340000", and a
        // missing mobile gives "M00000".
        if (r.parameter("task") == "1") return Answer::map(roomType(r));
        // The sign-up: a made-up membership card number.
        return Answer::map(signUpAnswer(200, "M" + r.parameter("mobile").value_or("0").substr(0, 4) + "0000"));
    });
    secure.on(kOrderPath, "", "", [book](const Received& r) {
        // Ops are c to create, s to sync, r to read statuses and u to cancel; any other op is
        // refused with 400.
        const std::string op = r.parameter("op").value_or("");
        if (op == "c") return Answer::map(book->create(r));
        if (op == "s") return Answer::map(book->sync(r));
        if (op == "r") return Answer::map(book->status(r));
        if (op == "u") return Answer::map(book->cancel(r));
        return Answer::map(orderRefused(400, "未知操作"));
    });
    // The counts in the description match kHotels' six entries and kPackages' four.
    servers.road("hotels", "six made-up hotels near the sample centre, with area, star and sort filters; three "
                           "positions to search near; each hotel's detail with four packages for the asked stay; "
                           "vendor 3 (样例订房)");
    secure.road("hotel bookings (HTTPS)",
                "room-type checks (行政套房 is full; arrival after 18:00 or 豪华双床房 needs a card guarantee; "
                "会员特惠房 needs the membership sign-up), orders made, listed, queried and cancelled in memory");
}

}  // namespace sample
