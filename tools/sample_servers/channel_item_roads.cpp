// The local-life channels beside the deals: films with their cinemas and show times, shows,
// exhibitions, a deal's shops, a place's dishes and coupons, each with its pictures.
#include <algorithm>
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

// The made-up cinemas of the sample region.
const char* const kCinemas[] = {"晴空影城（示例路店）", "星桥影院（天河店）", "南湖电影城",
                                "银幕里影城（体育西店）"};

// The chosen entry of one filter key ("11", "12", "13") in a "key:value;…" text; 0 when none.
int chosen(const std::string& flt, const std::string& key) {
    for (size_t at = 0; at < flt.size();) {
        size_t end = flt.find(';', at);
        if (end == std::string::npos) end = flt.size();
        if (flt.compare(at, key.size() + 1, key + ":") == 0)
            return std::max(0, std::atoi(flt.c_str() + at + key.size() + 1));
        at = end + 1;
    }
    return 0;
}

// The pickers of a list whose items have one of `kinds` (after "全部分类"): each picker's chosen
// entry first, then the entries offered.
void addFilters(ChannelPage& page, const Received& r, const std::string& version,
                const FilterItems& kinds) {
    const std::string flt = r.parameter("flt").value_or("");
    page.cityMeta = filterMetadata(
        version + "c",
        FilterItems{{"全部区域", -1}, {"天河区", -1}, {"体育西", 1}, {"越秀区", -1}});
    page.countryMeta =
        filterMetadata(version + "n", std::nullopt, kinds,
                       FilterItems{{"默认排序", -1}, {"离我最近", -1}, {"人气最高", -1}});
    page.scopePicker = std::vector<int64_t>{chosen(flt, "11"), 0, 1, 2, 3};
    page.typePicker = std::vector<int64_t>{chosen(flt, "12")};
    for (int64_t n = 0; n < static_cast<int64_t>(kinds.size()); ++n) page.typePicker->push_back(n);
    page.sortPicker = std::vector<int64_t>{chosen(flt, "13"), 0, 1, 2};
}

// Items from index `i` on, at most ten, so that lists page. With `kinds` kinds, item n is of
// kind n % kinds + 1, and a chosen type keeps only its own.
template <typename Make>
ChannelPage pageOf(const Received& r, int total, Make make, int kinds = 0) {
    const int type = kinds > 0 ? chosen(r.parameter("flt").value_or(""), "12") : 0;
    std::vector<int> numbers;
    for (int n = 0; n < total; ++n)
        if (type <= 0 || type > kinds || n % kinds + 1 == type) numbers.push_back(n);
    ChannelPage page;
    const int start = std::max(0, std::atoi(r.parameter("i").value_or("0").c_str()));
    for (int i = start; i < static_cast<int>(numbers.size()) && i < start + 10; ++i)
        page.items.push_back(make(numbers[size_t(i)]));
    page.total = static_cast<int64_t>(numbers.size());
    return page;
}

class ItemRoads {
public:
    explicit ItemRoads(ProtocolServer& server) : server_(server) {}

    // The add-menu page, where a person sends a place's menu.
    void addMenuPage() {
        server_.answer(
            "/dish/13", 200,
            "<html><head><meta charset='utf-8'><meta name='viewport' "
            "content='width=device-width'></head><body style='font-family:sans-serif'>"
            "<h3>添加菜单</h3><p>商户名称</p><input style='width:90%'><p>菜品名称与价格</p>"
            "<textarea rows='6' style='width:90%'></textarea><p><button>提交</button></p>"
            "</body></html>",
            "text/html; charset=utf-8");
    }

    void pictures() {
        for (int n = 0; n < 12; ++n) {
            const kit::Color colour{0.2f + 0.06f * n, 0.3f, 0.8f - 0.05f * n, 1};
            serve("/pic/poster" + std::to_string(n) + ".png", bandedPicture(colour, {98, 140}));
            serve("/pic/poster" + std::to_string(n) + "-large.jpg",
                  bandedPicture(colour, {320, 460}, true));
            serve("/pic/dish" + std::to_string(n) + ".png",
                  bandedPicture(kit::Color{0.85f - 0.05f * n, 0.3f + 0.04f * n, 0.2f, 1},
                                {260, 146}));
        }
        for (int n = 0; n < 4; ++n)
            serve("/pic/coupon" + std::to_string(n) + "_108_108.png",
                  bandedPicture(kit::Color{0.9f, 0.35f + 0.1f * n, 0.25f, 1}, {108, 108}));
        serve("/pic/coupon-logo_124_28.png",
              bandedPicture(kit::Color{0.2f, 0.4f, 0.8f, 1}, {124, 28}));
        serve("/pic/coupon-tip_106_106.png",
              bandedPicture(kit::Color{0.95f, 0.6f, 0.1f, 1}, {106, 106}));
        serve("/pic/coupon-large_568_642.png",
              bandedPicture(kit::Color{0.85f, 0.25f, 0.2f, 1}, {568, 642}));
    }

    Answer films(const Received& r) const {
        static const char* const names[] = {"星海迷航",   "山城往事", "纸飞机",     "午夜列车",
                                            "小狐狸回家", "雾中灯塔", "第七个夏天", "云端少年",
                                            "老街茶馆",   "追风者",   "月亮湾",     "最后一课"};
        static const char* const kinds[] = {"科幻", "剧情", "动画"};
        ChannelPage page = pageOf(
            r, 12,
            [&](int n) {
                return XValue::map(
                    {{0, XValue::text("film-" + std::to_string(n))},
                     {1, XValue::text(names[n])},
                     {3, XValue::text(kinds[n % 3])},
                     {4, XValue::map(
                             {{1, XValue::text(picture("poster" + std::to_string(n) + ".png"))}})},
                     {9, XValue::integer(n % 5)},
                     {13, XValue::integer(4)},
                     {32, XValue::text("cinema-" + std::to_string(n % 4))},
                     {40, XValue::text(kCinemas[n % 4])},
                     {43, XValue::text(std::to_string(400 + 250 * n) + "m")},
                     {44, showingTimes(3, 0)}});
            },
            3);
        addFilters(page, r, "f", {{"全部分类", -1}, {"科幻", -1}, {"剧情", -1}, {"动画", -1}});
        return Answer::map(channelPage(page));
    }

    Answer film(const Received& r) const {
        const int n = number(r.parameter("dataid").value_or(""));
        return Answer::map(recordAnswer(XValue::map(
            {{5, XValue::text("样例影片：一段虚构的故事，讲述一群人在一座示例城市里的一年。")},
             {6, XValue::text("2026-12-01")},
             {7, XValue::text("112分钟")},
             {8, XValue::text("汉语普通话")},
             {10, XValue::text("中国")},
             {11, XValue::text("林示例")},
             {12, XValue::text("王样本 李虚构")},
             {20, XValue::map({{1, XValue::text(picture("poster" + std::to_string(n) +
                                                        "-large.jpg"))}})}})));
    }

    XValue cinema(int n) const {
        CinemaSpec spec;
        spec.id = "cinema-" + std::to_string(n);
        spec.name = kCinemas[n % 4];
        spec.address = "广州市天河区示例路" + std::to_string(20 + 10 * n) + "号" +
                       std::to_string(3 + n) + "楼";
        spec.tel = "020-0000010" + std::to_string(n) + "|020-00000200";
        spec.distance = std::to_string(1 + n) + "." + std::to_string(2 * n % 10) + "km";
        spec.todayShowings = 3 + n;
        return cinemaMap(spec);
    }

    Answer cinemas(const Received& r) const {
        return Answer::map(channelPage(pageOf(r, 4, [this](int n) { return cinema(n); })));
    }

    Answer cinemaShowings(const Received& r) const {
        return Answer::map(recordAnswer(cinema(number(r.parameter("dataid").value_or("")) % 4)));
    }

    // Shows (13) and exhibitions (14) share one record form.
    Answer events(const Received& r, bool shows) const {
        static const char* const showNames[] = {"话剧《示例街的雨》", "室内乐之夜",
                                                "儿童剧《小灯笼》",   "相声专场：笑在示例路",
                                                "现代舞《潮汐》",     "民谣音乐会"};
        static const char* const exhibitionNames[] = {"示例城市百年老照片展", "青年版画展",
                                                      "海洋生物科普展", "城市夜景摄影展"};
        const int total = shows ? 6 : 4;
        ChannelPage page = pageOf(
            r, total,
            [&](int n) {
                Pairs pairs{
                    {0, XValue::text((shows ? "show-" : "exhibition-") + std::to_string(n))},
                    {1, XValue::text(shows ? showNames[n] : exhibitionNames[n])},
                    {4, XValue::map({{1, XValue::text(picture("poster" + std::to_string(n + 4) +
                                                              ".png"))}})},
                    {10, XValue::text("12月" + std::to_string(18 + n) + "日 19:30")},
                    {16, XValue::text("广州市天河区示例路" + std::to_string(100 + 10 * n) +
                                      "号示例剧场")},
                    {18, XValue::integer(1 + n % 5)}};
                pairs.push_back({static_cast<uint8_t>(shows ? 26 : 25),
                                 XValue::text(std::to_string(400 + 300 * n) + "m")});
                return XValue::map(std::move(pairs));
            },
            shows ? 4 : 3);
        if (shows)
            addFilters(
                page, r, "s",
                {{"全部分类", -1}, {"话剧", -1}, {"音乐会", -1}, {"儿童剧", -1}, {"曲艺", -1}});
        else
            addFilters(page, r, "e", {{"全部分类", -1}, {"摄影", -1}, {"美术", -1}, {"科普", -1}});
        return Answer::map(channelPage(page));
    }

    Answer event(const Received& r) const {
        const int n = number(r.parameter("dataid").value_or(""));
        return Answer::map(recordAnswer(XValue::map(
            {{5, XValue::text("样例演出与展览：虚构的节目介绍，时间地点均为示例。")},
             {10, XValue::text("2026年12月20日至12月31日 每晚19:30")},
             {11, XValue::text("80元、180元、280元")},
             {12, XValue::text("020-00000300")},
             {16, XValue::text("广州市天河区示例路100号")},
             {18, XValue::integer(4)},
             {20, XValue::map({{1, XValue::text(picture("poster" + std::to_string(n + 4) +
                                                        "-large.jpg"))}})}})));
    }

    Answer shops(const Received& r) const {
        return Answer::map(channelPage(pageOf(r, 3, [](int n) {
            return XValue::map(
                {{80, XValue::text("shop-" + std::to_string(n))},
                 {88, XValue::text(std::string("示例路店") +
                                   (n ? "（分店" + std::to_string(n) + "）" : ""))},
                 {89, XValue::text("020-0000040" + std::to_string(n))},
                 {91, XValue::text("广州市天河区示例路" + std::to_string(8 + 30 * n) + "号")},
                 {92, XValue::text(std::to_string(450 + 420 * n) + "m")}});
        })));
    }

    // The menu (every field asked for) or the recommended dishes (the id alone).
    Answer dishes(const Received& r) const {
        if (r.parameter("nf").value_or("") == "01")
            return Answer::map(recommendedDishesAnswer({100, 102, 104, 101}));
        static const char* const names[] = {"白切鸡",   "豉汁蒸排骨", "虾饺",   "叉烧包",
                                            "干炒牛河", "菠萝油",     "艇仔粥", "肠粉",
                                            "烧鹅",     "双皮奶",     "姜撞奶", "蛋挞"};
        std::vector<XValue> items;
        for (int n = 0; n < 12; ++n) {
            DishSpec dish;
            dish.id = 100 + n;
            dish.name = names[n];
            dish.price = std::to_string(12 + 4 * n) + "元/份";
            dish.likes = 3 + 7 * n;
            // Every fourth dish has no picture yet.
            if (n % 4 != 3) dish.pictureUrl = picture("dish" + std::to_string(n) + ".png");
            items.push_back(dishMap(dish));
        }
        const std::string sifts =
            R"([{"sift_id":1,"sift_name":"热菜","classsfication_list":[)"
            R"({"classfication_id":11,"classfication_name":"招牌菜","dishes_list":["100","101","108"]},)"
            R"({"classfication_id":12,"classfication_name":"小炒","dishes_list":["104"]}]},)"
            R"({"sift_id":2,"sift_name":"点心","classsfication_list":[{"classfication_id":21,"classfication_name":"早茶","dishes_list":["102","103","105","107"]}]},)"
            R"({"sift_id":3,"sift_name":"甜品","classsfication_list":[{"classfication_id":31,"classfication_name":"糖水","dishes_list":["109","110","111"]}]}])";
        return Answer::map(menuAnswer(items, sifts));
    }

    Answer coupons() const {
        static const char* const offers[] = {"凭券消费满100元减20元", "午市套餐8.8折，节假日通用",
                                             "生日当天到店赠送长寿面一份", "聚餐满500元赠送果盘"};
        std::vector<XValue> items;
        for (int n = 0; n < 4; ++n)
            items.push_back(
                couponMap({"coupon-" + std::to_string(n), offers[n],
                           picture("coupon" + std::to_string(n) + ".png"), 120 + 37 * n}));
        return Answer::map(couponListAnswer(4, items));
    }

    Answer coupon() const {
        return Answer::map(recordAnswer(XValue::map(
            {{1, XValue::text("凭券消费满100元减20元")},
             {3, XValue::integer(157)},
             {4, XValue::text("示例茶居代金券")},
             {5, XValue::text(picture("coupon-large.png"))},
             {6, XValue::text("有效期至2027年3月31日，每桌限用一张，不与其他优惠同享。")},
             {8, XValue::text(picture("coupon-logo.png"))},
             {9, XValue::text(picture("coupon-tip.png"))},
             {16, XValue::text("1. 结账前出示本券\n2. 酒水除外")}})));
    }

private:
    std::string picture(const std::string& name) const { return server_.url("/pic/" + name); }
    void serve(const std::string& path, std::vector<uint8_t> bytes) {
        server_.script(path, Answer::raw(std::move(bytes)));
    }
    // The number after the last "-" of a record id, 0 without one.
    static int number(const std::string& id) {
        const size_t dash = id.rfind('-');
        return dash == std::string::npos ? 0 : std::max(0, std::atoi(id.c_str() + dash + 1));
    }

    ProtocolServer& server_;
};

}  // namespace

void installChannelItemRoads(SampleServers& servers) {
    auto roads = std::make_shared<ItemRoads>(servers.server());
    roads->pictures();
    roads->addMenuPage();
    servers.on(kSearchPath, "s", "4", [roads](const Received& r) { return roads->films(r); });
    servers.on(kSearchPath, "d", "4", [roads](const Received& r) { return roads->film(r); });
    servers.on(kSearchPath, "s", "3", [roads](const Received& r) { return roads->cinemas(r); });
    servers.on(kSearchPath, "d", "3",
               [roads](const Received& r) { return roads->cinemaShowings(r); });
    servers.on(kSearchPath, "s", "13",
               [roads](const Received& r) { return roads->events(r, true); });
    servers.on(kSearchPath, "s", "14",
               [roads](const Received& r) { return roads->events(r, false); });
    servers.on(kSearchPath, "d", "13", [roads](const Received& r) { return roads->event(r); });
    servers.on(kSearchPath, "d", "14", [roads](const Received& r) { return roads->event(r); });
    servers.on(kSearchPath, "s", "16", [roads](const Received& r) { return roads->shops(r); });
    servers.on(kSearchPath, "s", "24", [roads](const Received& r) { return roads->dishes(r); });
    servers.on(kSearchPath, "s", "22", [roads](const Received&) { return roads->coupons(); });
    servers.on(kSearchPath, "d", "22", [roads](const Received&) { return roads->coupon(); });
    servers.road(
        "films",
        "twelve made-up films with posters, kind and area pickers; a film's record, its four "
        "made-up cinemas with their show times");
    servers.road("shows and exhibitions",
                 "six shows and four exhibitions with posters and pickers; their records");
    servers.road("shops", "a deal's three shops");
    servers.road(
        "dishes",
        "a place's twelve dishes, most with pictures, in three sifts; four recommended; the "
        "add-menu page");
    servers.road("coupons", "a place's four coupons with pictures; a coupon's page");
}

}  // namespace sample
