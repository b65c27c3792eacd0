// The local-life channels: deal, film, show and exhibition lists with their filter pickers and
// pages, the items' own records, the partners, orders, and the partner's purchase page that leads
// to the payment gateway; pictures come from the picture host. All of it on this machine.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/channel_answers.h"
#include "tests/support/place_answer_builder.h"
#include "tests/support/sample_city.h"
#include "tools/sample_servers/roads.h"

namespace sample {
namespace {

using namespace testing_support;

// The sample partner: a made-up group-purchase site whose pages this server plays.
constexpr int64_t kPartnerId = 12;
constexpr const char* kPartnerName = "禾团";

// One row per deal; a row's position in deals() is the deal number n that appears in "deal-n",
// "goods-n", the picture names and the buy page's query.
struct SampleDeal {
    const char* introduction;
    const char* name;
    int type;  // index into the type filter's entries (1 and up)
    // Whole yuan, as the record's "仅售…元" text shows; discount() divides by originalPrice, so it
    // must be above zero.
    int price, originalPrice;
};

// Type filter entries: 0 is every type.
const FilterItems& dealTypes() {
    // A deal's type and the "12" filter key are positions in this list, and the picker offers 0 to
    // 4. dealList lets position 1 ("美食") cover types 1 to 3.
    static const FilterItems items{
        {"全部分类", -1}, {"美食", -1}, {"火锅", 1}, {"西餐", 1}, {"休闲娱乐", -1}};
    return items;
}

const std::vector<SampleDeal>& deals() {
    // Built once on first use. Index order is also distance order, because dealItem gives deal n a
    // distance of 300 + 150·n metres.
    static const std::vector<SampleDeal> all{
        {"【天河】双人牛排套餐，含甜品饮料", "双人牛排套餐", 3, 59, 88},
        {"【体育西】鸳鸯火锅午市单人餐", "火锅单人餐", 2, 39, 68},
        {"【石牌】茶餐厅50元代金券", "茶餐厅代金券", 1, 45, 50},
        {"【岗顶】豚骨拉面一份", "豚骨拉面", 1, 25, 38},
        {"【珠江新城】海鲜自助晚餐", "海鲜自助晚餐", 1, 168, 238},
        {"【天河城】桌游畅玩三小时", "桌游三小时", 4, 29, 60},
        {"【体育中心】麻辣火锅四人餐", "火锅四人餐", 2, 158, 260},
        {"【天河北】意式披萨双人餐", "披萨双人餐", 3, 79, 128},
        {"【石牌】KTV欢唱四小时", "欢唱四小时", 4, 68, 198},
        {"【岗顶】云吞面两份", "云吞面两份", 1, 22, 30},
        {"【天河】菌汤火锅三人餐", "菌汤火锅三人餐", 2, 128, 198},
        {"【体育西】法式简餐单人套餐", "法式简餐", 3, 49, 75},
        {"【天河城】真人密室逃脱一次", "密室逃脱", 4, 88, 150},
        {"【珠江新城】精品下午茶双人份", "下午茶双人份", 1, 66, 98},
    };
    return all;
}

// "6.7折": the price in tenths of the original, one decimal.
std::string discount(int price, int original) {
    // Integer division truncates to whole tenths. For 59 out of 88: 5900 / 88 = 67, giving "6.7折".
    // For 45 out of 50: 90, and since tenths % 10 is 0 no decimal is added, giving "9折".
    const int tenths = price * 100 / original;
    return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "") +
           "折";
}

kit::Color pictureColour(int n) {
    // The three channels cycle with periods 8, 10 and 6. For n = 0 the colour is (0.9, 0.35, 0.2).
    // The same colour paints a deal's list picture, its detail picture and the order thumbnail in
    // pages(), so they match.
    return kit::Color{0.9f - 0.05f * (n % 8), 0.35f + 0.04f * (n % 10), 0.2f + 0.05f * (n % 6), 1};
}

std::string number(const std::string& text, int fallback) {
    char* end = nullptr;
    // strtol reads a leading signed decimal and stops at the first non-digit, so "12abc" gives
    // "12". When nothing is read (empty text or "abc"), end stays at the start and the fallback is
    // returned instead.
    long value = std::strtol(text.c_str(), &end, 10);
    return end == text.c_str() ? std::to_string(fallback) : std::to_string(value);
}

// The chosen entry of one filter key ("11", "12", "13") in a "key:value;…" text; 0 when none.
int chosen(const std::string& flt, const std::string& key) {
    // Scans the pieces separated by ';' and takes the first one starting with key + ":". For
    // "11:2;12:3;13:2" with key "12", the piece "12:3" gives 3. A missing key or a non-numeric
    // value gives 0.
    size_t at = 0;
    while (at < flt.size()) {
        size_t end = flt.find(';', at);
        if (end == std::string::npos) end = flt.size();
        const std::string piece = flt.substr(at, end - at);
        if (piece.rfind(key + ":", 0) == 0)
            return std::atoi(number(piece.substr(key.size() + 1), 0).c_str());
        at = end + 1;
    }
    return 0;
}

// A page of items from index `i` on: `s` asked for, at most ten given, so that lists page.
template <typename Make>
std::vector<XValue> page(const Received& r, const std::vector<int>& numbers, Make make) {
    // A negative start is clamped to 0. A size outside 1 to 10 becomes 10. With 14 numbers and
    // i=10, s=10, items 10 to 13 are returned. A start past the end gives an empty page.
    const int start = std::max(0, std::atoi(r.parameter("i").value_or("0").c_str()));
    int count = std::atoi(r.parameter("s").value_or("10").c_str());
    if (count <= 0 || count > 10) count = 10;
    std::vector<XValue> items;
    for (int i = start; i < static_cast<int>(numbers.size()) && i < start + count; ++i)
        items.push_back(make(numbers[i]));
    return items;
}

class ChannelRoads {
public:
    // Keeps a reference to the server, so the server must outlive these roads and every responder
    // that holds them.
    explicit ChannelRoads(SampleServers& servers) : server_(servers.server()) {}

    // Serves the pages and pictures; the responders are registered by installChannelRoads.
    void pages();

    // Picture URLs point back at this same server. pages() registers a responder for each /pic/
    // name built here.
    std::string picture(const std::string& name) const { return server_.url("/pic/" + name); }

    // n must be a valid index into deals(). Buyers, 120 + 97·n, match field 16 of deal().
    // Positions form a grid of five columns and three rows around the sample centre: for n = 7 the
    // longitude offset is (7 % 5 − 2)·0.001 = 0 and the latitude offset is (7 / 5 − 1)·0.001 = 0.
    XValue dealItem(int n) const {
        const SampleDeal& deal = deals()[size_t(n)];
        DealSpec spec;
        spec.uuid = "deal-" + std::to_string(n);
        spec.introduction = deal.introduction;
        spec.price = std::to_string(deal.price);
        spec.originalPrice = std::to_string(deal.originalPrice);
        spec.buyers = 120 + 97 * n;
        spec.partner = kPartnerId;
        spec.distance = std::to_string(300 + 150 * n) + "m";
        spec.longitude = kSampleCityLongitude + ((n % 5) - 2) * 0.001;
        spec.latitude = kSampleCityLatitude + ((n / 5) - 1) * 0.001;
        spec.pictureUrl = picture("deal" + std::to_string(n) + ".png");
        // Every sample deal is bought the fast way: the partner's page loads before buying.
        spec.extra = {{37, XValue::text(buyPage(n))}};
        return dealMap(spec);
    }

    std::string buyPage(int n) const {
        return server_.url("/partner/buy?deal=" + std::to_string(n));
    }

    Answer dealList(const Received& r) const {
        const std::string flt = r.parameter("flt").value_or("");
        // The filter keys are "11" for area, "12" for type and "13" for sort; each reads 0 when
        // absent.
        const int scope = chosen(flt, "11"), type = chosen(flt, "12"), sort = chosen(flt, "13");
        std::vector<int> numbers;
        // A type of 0 or below, or 5 and up, keeps every deal. Otherwise a deal is kept on an
        // exact match, or when type is 1 and the deal's type is 3 or lower. So type 4 keeps 3
        // deals and type 1 keeps the other 11.
        for (int n = 0; n < static_cast<int>(deals().size()); ++n)
            if (type <= 0 || type >= static_cast<int>(dealTypes().size()) ||
                deals()[size_t(n)].type == type || (type == 1 && deals()[size_t(n)].type <= 3))
                numbers.push_back(n);
        // "价格最低" orders by price; the others keep the distance order.
        if (sort == 2)
            std::stable_sort(numbers.begin(), numbers.end(), [](int a, int b) {
                return deals()[size_t(a)].price < deals()[size_t(b)].price;
            });
        ChannelPage answer;
        // Paging is applied after filtering and sorting. total is the filtered count, not the page
        // size: all 14 deals give total 14 with a first page of 10.
        answer.items = page(r, numbers, [this](int n) { return dealItem(n); });
        answer.total = static_cast<int64_t>(numbers.size());
        answer.cityMeta = filterMetadata(
            "c1",
            FilterItems{
                {"全部区域", -1}, {"天河区", -1}, {"体育西", 1}, {"石牌", 1}, {"越秀区", -1}});
        answer.countryMeta =
            filterMetadata("n1", std::nullopt, dealTypes(),
                           FilterItems{{"默认排序", -1}, {"离我最近", -1}, {"价格最低", -1}});
        // Each picker: the chosen entry first, then the entries offered.
        answer.scopePicker = std::vector<int64_t>{scope, 0, 1, 2, 3, 4};
        answer.typePicker = std::vector<int64_t>{type, 0, 1, 2, 3, 4};
        answer.sortPicker = std::vector<int64_t>{sort, 0, 1, 2};
        return Answer::map(channelPage(answer));
    }

    int dealNumber(const Received& r) const {
        const std::string id = r.parameter("dataid").value_or("");
        // "deal-7" gives 7. An id without the "deal-" prefix, or a number outside 0 to 13, gives
        // −1. atoi reads a non-numeric tail such as "deal-x" as 0.
        const int n = id.rfind("deal-", 0) == 0 ? std::atoi(id.c_str() + 5) : -1;
        return n >= 0 && n < static_cast<int>(deals().size()) ? n : -1;
    }

    Answer deal(const Received& r) const {
        const int n = dealNumber(r);
        // An unknown deal id is answered with a bare map {0: 200, 1: "ok"} instead of a record.
        if (n < 0)
            return Answer::map(XValue::map({{0, XValue::integer(200)}, {1, XValue::text("ok")}}));
        const SampleDeal& d = deals()[size_t(n)];
        const std::string price = std::to_string(d.price),
                          original = std::to_string(d.originalPrice);
        // Fields 11 and 12 repeat the list's prices, 13 is discount()'s text, and 16 is dealItem's
        // buyer count. Field 34's "goods-n" is what order() later parses back out of an order's
        // entity to find the deal.
        return Answer::map(recordAnswer(XValue::map(
            {{1, XValue::text(d.name)},
             {5, XValue::text("仅售" + price + "元！价值" + original + "元的" + d.name +
                              "，节假日通用")},
             {11, XValue::text(price)},
             {12, XValue::text(original)},
             {13, XValue::text(discount(d.price, d.originalPrice))},
             {15, XValue::text("有效期：2026年12月31日前\n请提前一天预约")},
             {16, XValue::integer(120 + 97 * n)},
             {20, XValue::map(
                      {{1, XValue::text(picture("deal" + std::to_string(n) + "-detail.jpg"))}})},
             {25, XValue::text(R"(["支持随时退款","支持过期退款"])")},
             {29, XValue::text(std::string(d.name) + "一份，饮料两杯")},
             {31, XValue::integer(kPartnerId)},
             {34, XValue::text("goods-" + std::to_string(n))},
             {35, XValue::integer(1)},
             {37, XValue::text(buyPage(n))},
             {38, XValue::text(server_.url("/partner/pictures?deal=" + std::to_string(n)))}})));
    }

    // Every shop id gets the same record; only field 80 echoes the asked dataid.
    Answer shop(const Received& r) const {
        const std::string id = r.parameter("dataid").value_or("");
        return Answer::map(recordAnswer(XValue::map({{80, XValue::text(id)},
                                                     {88, XValue::text("示例路店")},
                                                     {89, XValue::text("020-00000000")},
                                                     {90, XValue::text("10:00-22:00")},
                                                     {91, XValue::text("广州市天河区示例路8号")},
                                                     {92, XValue::text("450m")}})));
    }

    // The order: the partner's purchase page for the deal named in the order's entity.
    Answer order(const Received& r) const {
        const std::string entity = r.parameter("entity").value_or("");
        // The number after the first "goods-" picks the deal: "x goods-5" gives 5. Without
        // "goods-" the deal is 0. The number is not range-checked, because buyPage only formats it
        // into a URL.
        const size_t at = entity.find("goods-");
        const int n = at == std::string::npos ? 0 : std::atoi(entity.c_str() + at + 6);
        return Answer::map(recordAnswer(XValue::text(buyPage(n))));
    }

    // The single partner carries kPartnerId, the same id dealItem and deal() put into every deal.
    // Its orderUrl is the orders page that pages() serves.
    Answer partners() const {
        PartnerSpec partner;
        partner.id = kPartnerId;
        partner.name = kPartnerName;
        partner.tips = std::string(kPartnerName) + "订单";
        partner.tel = "020-00000001";
        partner.orderUrl = server_.url("/partner/orders");
        partner.logo = kit::Color{0.13f, 0.62f, 0.55f, 1};
        return Answer::map(partnerAnswer({partnerMap(partner)}));
    }

private:
    ProtocolServer& server_;
};

// The partner's purchase page: its button goes to the payment gateway's service page with the
// order token; the gateway's service page moves straight on to its cashier login page, which is
// where the program hands the order to the payment application.
void ChannelRoads::pages() {
    // The buy page's button points here. pages() registers the /service/rest.htm responder further
    // down, which forwards to the cashier.
    const std::string gateway = server_.url(
        "/service/rest.htm?req_data=%3Cdirect_trade_create_req%3E"
        "%3Crequest_token%3Esample-token-2026%3C%2Frequest_token%3E"
        "%3C%2Fdirect_trade_create_req%3E");
    // A shared page head. Each page below appends its body and closes the body and html tags
    // itself.
    const char* head =
        R"(<html><head><meta charset="utf-8"><meta name="viewport" content="width=device-width">
</head><body style="margin:0;font-family:sans-serif;background:#fff">)";
    server_.answer(
        "/partner/buy", 200,
        std::string(head) +
            R"(<div style="background:#1f9e8c;color:#fff;padding:12px 10px;font-size:18px">禾团 · 提交订单</div>
<div style="padding:10px;font-size:15px;line-height:26px"><div>团购一份</div><div>数量：1</div>
<div>手机号：000****0000</div></div>
<a id="pay" href=")" +
            gateway +
            R"(" style="display:block;margin:10px;background:#f60;color:#fff;text-align:center;
padding:40px 10px;font-size:20px;text-decoration:none;border-radius:4px">去付款</a></body></html>)",
        "text/html; charset=utf-8");
    server_.answer("/partner/pictures", 200,
                   std::string(head) + R"(<div style="height:150px;background:#c8553d"></div>
<p style="font-size:15px;line-height:24px;padding:10px">样例数据：一份虚构的团购，图文详情。</p></body></html>)",
                   "text/html; charset=utf-8");
    // The order list holds one order of the first deal, with its picture's colour as thumbnail
    // (what a window test finds).
    const SampleDeal& ordered = deals()[0];
    // Rounded to 0–255 for each channel. Deal 0's (0.9, 0.35, 0.2) gives 230, 89 and 51, so
    // "#e65933". Seven characters plus the terminator fit colour[8].
    const kit::Color thumbnail = pictureColour(0);
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02x%02x%02x", int(thumbnail.r * 255 + 0.5f),
                  int(thumbnail.g * 255 + 0.5f), int(thumbnail.b * 255 + 0.5f));
    server_.answer(
        "/partner/orders", 200,
        std::string(head) +
            R"(<div style="background:#1f9e8c;color:#fff;padding:12px 10px">我的禾团订单</div>
<div style="display:flex;align-items:center;padding:10px"><div style="width:60px;height:60px;background:)" +
            colour + R"("></div><div style="margin-left:10px;font-size:15px">)" + ordered.name + " · " +
            std::to_string(ordered.price) + "元 · 未消费</div></div></body></html>",
        "text/html; charset=utf-8");
    // The script sends the browser to /cashier/wapcashier_login.htm, which is registered just
    // below.
    server_.answer(
        "/service/rest.htm", 200,
        std::string(head) +
            R"(<script>location.href = "/cashier/wapcashier_login.htm";</script></body></html>)",
        "text/html; charset=utf-8");
    // The cashier page fills the page in one colour that a window test can find.
    const std::string cashier =
        std::string(head) +
        R"(<div style="background:#1b6fd8;color:#fff;height:2000px;padding:20px;font-size:18px">
收银台：请在支付应用中完成付款</div></body></html>)";
    server_.answer("/cashier/wapcashier_login.htm", 200, cashier, "text/html; charset=utf-8");
    // Both cashier paths return the same single-colour page.
    server_.answer("/cashier/wapcashier_confirm_login.htm", 200, cashier,
                   "text/html; charset=utf-8");

    // Each deal gets a 230×140 list picture and a 640×390 detail picture, both in its
    // pictureColour. Their paths match the names that dealItem and deal() pass to picture().
    for (int n = 0; n < static_cast<int>(deals().size()); ++n) {
        server_.script("/pic/deal" + std::to_string(n) + ".png",
                       Answer::raw(bandedPicture(pictureColour(n), {230, 140})));
        server_.script("/pic/deal" + std::to_string(n) + "-detail.jpg",
                       Answer::raw(bandedPicture(pictureColour(n), {640, 390}, true)));
    }
}

}  // namespace

std::vector<XValue> placeChannelEntries() {
    const SampleDeal& deal = deals()[0];
    // Puts type, id and text at keys 1, 2 and 3, then appends the extra pairs in the order given.
    auto entry = [](int type, const std::string& id, const std::string& text, Pairs more) {
        Pairs pairs{{1, XValue::integer(type)}, {2, XValue::text(id)}, {3, XValue::text(text)}};
        for (auto& pair : more) pairs.push_back(std::move(pair));
        return XValue::map(std::move(pairs));
    };
    // The id "deal-0" is one dealNumber accepts, so opening this entry's record gives deal 0. Its
    // prices and partner match that deal's list item.
    return {entry(2, "deal-0", deal.introduction,
                  {{4, XValue::text("shop-deal-0")},
                   {5, XValue::map({{1, XValue::text(deal.name)},
                                    {11, XValue::text(std::to_string(deal.price))},
                                    {12, XValue::text(std::to_string(deal.originalPrice))},
                                    {31, XValue::integer(kPartnerId)},
                                    {32, XValue::text(deal.introduction)}})}}),
            entry(22, "coupon-0", "凭券消费满100元减20元", {}),
            entry(24, "dish-100", "招牌白切鸡、虾饺", {})};
}

void installChannelRoads(SampleServers& servers) {
    // The responders share the roads' state, which lives as long as the last of them.
    auto roads = std::make_shared<ChannelRoads>(servers);
    // The payment gateway's pages and a place's add-menu page are played on loopback too.
    servers.option("--setting paymentGatewayHost=" + servers.server().host());
    servers.option("--setting serverHostDishPage=" + servers.server().host());
    servers.server().takePartnerRequests();
    roads->pages();
    // Five responders on kSearchPath, told apart by their two codes. The deal list and the deal
    // record both use "2", under "s" and "d".
    servers.on(kSearchPath, "s", "2", [roads](const Received& r) { return roads->dealList(r); });
    servers.on(kSearchPath, "d", "2", [roads](const Received& r) { return roads->deal(r); });
    servers.on(kSearchPath, "d", "16", [roads](const Received& r) { return roads->shop(r); });
    servers.on(kSearchPath, "d", "8", [roads](const Received& r) { return roads->order(r); });
    servers.on(kSearchPath, "s", "15", [roads](const Received&) { return roads->partners(); });
    // "fourteen" and "ten a page" match deals()'s size and page()'s cap of ten.
    servers.road(
        "deals",
        "fourteen made-up deals near the sample centre, ten a page, with area, type and sort "
        "pickers; a deal's record with its pictures and its shop");
    servers.road("partners", std::string("one made-up partner, ") + kPartnerName +
                                 ", with its logo and order page (one order of the first deal)");
    servers.road("purchase",
                 "an order gives the partner's purchase page; its 去付款 button goes through the "
                 "payment gateway's service page to the cashier, where the payment application "
                 "takes over");
}

}  // namespace sample
