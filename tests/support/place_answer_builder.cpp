/*
 * Builds the answer trees that tests feed in place of the server: maps keyed by small integers,
 * nested into places, result groups, filter metadata, list pages and channel pages. The
 * fixed-content builders (fullPlace, fullListPage, numberedDeal, numberedFilm) fill a spec struct
 * and pass it to the generic one, which writes the required keys first and each optional key only
 * when set, so a test can leave a key out by resetting it. Every coordinate goes through
 * fixedDegrees. Pairs are written in the order pushed and never de-duplicated.
 */
#include "tests/support/place_answer_builder.h"

#include <cmath>

namespace testing_support {

int64_t fixedDegrees(double degrees) { return std::llround(degrees * 100000.0); }

XValue texts(const std::vector<std::string>& items) {
    std::vector<XValue> values;
    for (const auto& item : items) values.push_back(XValue::text(item));
    // Item order is kept; the first argument is the array kind code that goes with its elements.
    return XValue::array(0x11, std::move(values));
}

XValue integers(const std::vector<int64_t>& items) {
    std::vector<XValue> values;
    for (int64_t item : items) values.push_back(XValue::integer(item));
    return XValue::array(0x10, std::move(values));
}

XValue maps(std::vector<XValue> items) { return XValue::array(0x21, std::move(items)); }

// A fixed byte sequence written as it stands, for a list that is present but empty.
XValue emptyArray() { return XValue::raw({0x20, 0x01, 0x00}); }

XValue placeMap(const PlaceSpec& spec) {
    // Keys 0, 1, 3, 4 and 5 are always written; the optional ones follow in rising key order.
    Pairs pairs{{0, XValue::integer(spec.subtype)},
                {1, XValue::text(spec.uuid)},
                {3, XValue::integer(fixedDegrees(spec.longitude))},
                {4, XValue::integer(fixedDegrees(spec.latitude))},
                {5, XValue::text(spec.name)}};
    if (spec.description) pairs.push_back({6, XValue::map(*spec.description)});
    if (spec.address) pairs.push_back({9, XValue::text(*spec.address)});
    if (spec.distanceInfo) pairs.push_back({11, XValue::text(*spec.distanceInfo)});
    if (spec.reviews) pairs.push_back({16, maps(*spec.reviews)});
    if (spec.property) pairs.push_back({19, XValue::integer(*spec.property)});
    if (spec.abstracts) pairs.push_back({21, maps(*spec.abstracts)});
    if (spec.oneReview) pairs.push_back({22, *spec.oneReview});
    // Extra pairs go last and unchecked, so one reusing an earlier key appears twice in the map.
    for (const auto& pair : spec.extra) pairs.push_back(pair);
    return XValue::map(std::move(pairs));
}

XValue reviewMap(const std::string& content, int64_t userId, const std::string& clientId) {
    // The id at key 0 comes from the content, so two reviews with the same text share an id.
    return XValue::map({{0, XValue::text("r-" + content)},
                        {1, XValue::text(content)},
                        {2, XValue::text("author")},
                        {3, XValue::text("2026-12-01 10:00:00")},
                        {4, XValue::integer(8)},
                        {18, XValue::integer(userId)},
                        {21, XValue::text(clientId)}});
}

XValue abstractMap(int type, const std::string& text) {
    return XValue::map({{1, XValue::integer(type)},
                        {2, XValue::text("master")},
                        {3, XValue::text(text)},
                        {4, XValue::text("slave")},
                        {5, XValue::map({{1, XValue::text("record")}})}});
}

XValue fullPlace(int number) {
    PlaceSpec spec;
    spec.uuid = "place-" + std::to_string(number);
    spec.name = "餐厅" + std::to_string(number);
    // Each number moves the place 0.001 degree east and north; place 3 sits at 113.203, 23.103,
    // written as 11320300 and 2310300, with distance "103米".
    spec.longitude = 113.2 + number * 0.001;
    spec.latitude = 23.1 + number * 0.001;
    spec.address = "广州市天河区体育西路" + std::to_string(number) + "号";
    spec.distanceInfo = std::to_string(100 + number) + "米";
    spec.property = 0;
    spec.description = Pairs{{1, XValue::integer(7)},
                             {5, texts({"粤菜", "茶餐厅"})},
                             {8, XValue::text("4.5")},
                             {9, XValue::text("一家老字号餐厅，主营早茶点心与烧腊，环境整洁。")},
                             {11, XValue::text("4.0")},
                             {12, texts({"美食", "餐馆"})},
                             {13, XValue::integer(85)},
                             {16, texts({"虾饺", "烧卖", "叉烧包"})},
                             {44, XValue::text("07:00-22:00")}};
    spec.reviews = std::vector<XValue>{reviewMap("味道很好，服务周到"), reviewMap("环境不错"),
                                       reviewMap("点心新鲜，价格实惠，推荐")};
    spec.abstracts = std::vector<XValue>{abstractMap(2, "双人套餐 88 元"), abstractMap(22, "满 100 减 20")};
    spec.oneReview = reviewMap("推荐虾饺");
    spec.extra = {{7, XValue::text("020-02345678")},
                  {10, XValue::text("http://example.invalid/p")},
                  {17, XValue::text("老字号早茶")},
                  {18, XValue::integer(1)},
                  {20, XValue::integer(0)},
                  {23, XValue::text("人均85元")}};
    return placeMap(spec);
}

XValue resultGroup(const ResultGroup& group) {
    Pairs pairs;
    if (group.total) pairs.push_back({1, XValue::integer(*group.total)});
    // Key 2 is always written, even when places is empty, and then holds an array of no elements.
    pairs.push_back({2, maps(group.places)});
    if (group.info) pairs.push_back({3, XValue::text(*group.info)});
    if (group.keyInfo) pairs.push_back({4, XValue::text(*group.keyInfo)});
    if (group.displayMode) pairs.push_back({5, XValue::integer(*group.displayMode)});
    // The pair's first value goes to key 1 and its second to key 2, both in fixed degrees.
    if (group.center)
        pairs.push_back({17, XValue::map({{1, XValue::integer(fixedDegrees(group.center->first))},
                                          {2, XValue::integer(fixedDegrees(group.center->second))}})});
    return XValue::map(std::move(pairs));
}

namespace {

XValue filterItems(const FilterItems& items) {
    std::vector<XValue> values;
    // {"体育西", 1} becomes {1: "体育西", 2: 1}; a parent of -1 is still written, and only nullopt omits
    // key 2.
    for (const auto& [name, parent] : items) {
        Pairs pairs{{1, XValue::text(name)}};
        if (parent) pairs.push_back({2, XValue::integer(*parent)});
        values.push_back(XValue::map(std::move(pairs)));
    }
    return maps(std::move(values));
}

}  // namespace

XValue filterMetadata(const std::string& version, const std::optional<FilterItems>& scope,
                      const std::optional<FilterItems>& type, const std::optional<FilterItems>& sort) {
    // The version always sits at key 1; scope, type and sort go to keys 17, 18 and 19 when given.
    Pairs pairs{{1, XValue::text(version)}};
    if (scope) pairs.push_back({17, filterItems(*scope)});
    if (type) pairs.push_back({18, filterItems(*type)});
    if (sort) pairs.push_back({19, filterItems(*sort)});
    return XValue::map(std::move(pairs));
}

XValue listPage(const ListPage& page) {
    // The code and "ok" lead, then group a (key 2) and b (key 3), then the remaining keys in
    // rising order.
    Pairs pairs{{0, XValue::integer(page.code)}, {1, XValue::text("ok")}};
    if (page.a) pairs.push_back({2, resultGroup(*page.a)});
    if (page.b) pairs.push_back({3, resultGroup(*page.b)});
    if (page.busLines) pairs.push_back({4, *page.busLines});
    if (page.cityBounds) pairs.push_back({5, *page.cityBounds});
    if (page.cityList) pairs.push_back({6, *page.cityList});
    if (page.scopePicker) pairs.push_back({17, integers(*page.scopePicker)});
    if (page.typePicker) pairs.push_back({18, integers(*page.typePicker)});
    if (page.sortPicker) pairs.push_back({19, integers(*page.sortPicker)});
    if (page.cityMeta) pairs.push_back({33, *page.cityMeta});
    if (page.countryMeta) pairs.push_back({34, *page.countryMeta});
    if (page.statuses) pairs.push_back({35, integers(*page.statuses)});
    return XValue::map(std::move(pairs));
}

XValue fullListPage(int count, int firstNumber) {
    ListPage page;
    ResultGroup b;
    // Places are numbered firstNumber to firstNumber + count - 1; a count of zero or less leaves
    // the group with no places while total still says 200.
    for (int n = 0; n < count; ++n) b.places.push_back(fullPlace(firstNumber + n));
    b.total = 200;
    b.info = "info-text";
    b.keyInfo = "餐厅";
    b.displayMode = 0;
    page.b = b;
    page.cityMeta = filterMetadata("c7", FilterItems{{"全城", -1}, {"天河区", -1}, {"体育西", 1}, {"石牌", 1}});
    // With no scope, the country metadata has no key 17.
    page.countryMeta = filterMetadata("n3", std::nullopt, FilterItems{{"全部", -1}, {"美食", -1}, {"粤菜", 1}},
                                      FilterItems{{"默认", -1}, {"距离", -1}});
    page.scopePicker = std::vector<int64_t>{0, 0, 1, 2, 3};
    page.typePicker = std::vector<int64_t>{0, 0, 1, 2};
    page.sortPicker = std::vector<int64_t>{0, 0, 1};
    return listPage(page);
}

XValue cityBounds(double centerLon, double centerLat, const std::vector<double>& lons,
                  const std::vector<double>& lats) {
    // Longitudes and latitudes are converted separately and never checked to have the same length.
    std::vector<int64_t> lonInts, latInts;
    for (double v : lons) lonInts.push_back(fixedDegrees(v));
    for (double v : lats) latInts.push_back(fixedDegrees(v));
    Pairs pairs{{1, XValue::integer(fixedDegrees(centerLon))}, {2, XValue::integer(fixedDegrees(centerLat))}};
    // An empty list leaves its key out instead of writing an empty array.
    if (!lons.empty()) pairs.push_back({3, integers(lonInts)});
    if (!lats.empty()) pairs.push_back({4, integers(latInts)});
    return XValue::map(std::move(pairs));
}

XValue cityList(const std::vector<std::pair<int64_t, int64_t>>& citiesAndCounts) {
    std::vector<XValue> values;
    for (const auto& [city, count] : citiesAndCounts)
        values.push_back(XValue::map({{1, XValue::integer(city)}, {2, XValue::integer(count)}}));
    return maps(std::move(values));
}

XValue dealMap(const DealSpec& spec) {
    // Keys are not in rising order here: picture (4) follows 31, and the coordinates (86, 87)
    // follow distance (92).
    Pairs pairs{{0, XValue::text(spec.uuid)}, {32, XValue::text(spec.introduction)}};
    // DealSpec starts with price, original price and distance set, so these keys are written
    // unless a test resets them to nullopt.
    if (spec.price) pairs.push_back({11, XValue::text(*spec.price)});
    if (spec.originalPrice) pairs.push_back({12, XValue::text(*spec.originalPrice)});
    pairs.push_back({16, XValue::integer(spec.buyers)});
    pairs.push_back({31, XValue::integer(spec.partner)});
    if (spec.pictureUrl) pairs.push_back({4, XValue::map({{1, XValue::text(*spec.pictureUrl)}})});
    // The shop id and name are derived from the deal, so "gp2" with introduction "团购2" gets shop
    // "shop-gp2" named "团购2店".
    pairs.push_back({80, XValue::text("shop-" + spec.uuid)});
    pairs.push_back({88, XValue::text(spec.introduction + "店")});
    if (spec.distance) pairs.push_back({92, XValue::text(*spec.distance)});
    pairs.push_back({86, XValue::integer(fixedDegrees(spec.longitude))});
    pairs.push_back({87, XValue::integer(fixedDegrees(spec.latitude))});
    for (const auto& pair : spec.extra) pairs.push_back(pair);
    return XValue::map(std::move(pairs));
}

XValue numberedDeal(int number, std::optional<std::string> pictureUrl) {
    DealSpec spec;
    spec.uuid = "gp" + std::to_string(number);
    spec.introduction = "团购" + std::to_string(number);
    // Deal 2 gets price "12", keeps the default original price "120" and has no picture key unless
    // a URL is passed.
    spec.price = std::to_string(10 + number);
    spec.pictureUrl = std::move(pictureUrl);
    // Shifts east from the spec's default longitude; deal 2 sits at 116.3995, written as 11639950.
    spec.longitude += 0.001 * number;
    return dealMap(spec);
}

XValue numberedFilm(int number) {
    std::string n = std::to_string(number);
    // Captures n by reference, which holds because each showing is built within this call.
    auto showing = [&](int flag) {
        return XValue::map({{64, XValue::text("s" + n + "-" + std::to_string(flag))},
                            {66, XValue::text("19:30")},
                            {67, XValue::text("3D")},
                            {68, XValue::integer(flag)}});
    };
    return XValue::map({{0, XValue::text("film" + n)},
                        {1, XValue::text("影片" + n)},
                        {3, XValue::text("剧情")},
                        {9, XValue::integer(3)},
                        {13, XValue::integer(4)},
                        {32, XValue::text("cinema" + n)},
                        {43, XValue::text("1.2km")},
                        {44, maps({showing(1), showing(2), showing(4)})}});
}

XValue channelPage(const ChannelPage& page) {
    Pairs data;
    if (page.total) data.push_back({1, XValue::integer(*page.total)});
    // Items, total, info and center sit in a nested data map under key 2, not at the top level as
    // in listPage.
    data.push_back({2, maps(page.items)});
    if (page.info) data.push_back({3, XValue::text(*page.info)});
    if (page.center)
        data.push_back({17, XValue::map({{1, XValue::integer(fixedDegrees(page.center->first))},
                                         {2, XValue::integer(fixedDegrees(page.center->second))}})});
    Pairs pairs{{0, XValue::integer(page.code)}, {1, XValue::text("ok")}, {2, XValue::map(std::move(data))}};
    // The data version sits at top-level key 3, beside code and message.
    if (page.dataVersion) pairs.push_back({3, XValue::text(*page.dataVersion)});
    if (page.scopePicker) pairs.push_back({17, integers(*page.scopePicker)});
    if (page.typePicker) pairs.push_back({18, integers(*page.typePicker)});
    if (page.sortPicker) pairs.push_back({19, integers(*page.sortPicker)});
    if (page.cityMeta) pairs.push_back({33, *page.cityMeta});
    if (page.countryMeta) pairs.push_back({34, *page.countryMeta});
    return XValue::map(std::move(pairs));
}

}  // namespace testing_support
