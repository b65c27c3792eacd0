/*
 * Builds one Poi for detail-screen tests with every section already filled. Fixed name, address,
 * telephone, description and ratings come first. Then come activity abstracts, reviews, signature
 * dishes, films, bus lines and nearby places, whose counts come from RichPlaceSpec. Each section's
 * loaded flag is set (setIsNewwest, ruzaRaduResultIsNewwest, signatureDishesRequestSuccess). The
 * anonymous helper gives an abstract an empty result object only for the group-purchase and coupon
 * types.
 */
#include "tests/support/detail_place_builder.h"

#include <string>

#include "account/records/ruza_radu.h"
#include "channels/records/channel_records.h"
#include "channels/records/data_list_result.h"
#include "channels/records/dynamic_poi_abstract.h"
#include "channels/records/signature_dishes_result.h"
#include "search/records/poi.h"
#include "search/records/description.h"
#include "transit/records/bus_line.h"

namespace testing_support {

namespace {

// Makes one activity abstract. Only the group-purchase and coupon types get an empty result
// object; every other type leaves result unset.
std::shared_ptr<DynamicPoiAbstract> abstract(int type, const std::string& text) {
    auto a = std::make_shared<DynamicPoiAbstract>();
    a->type = type;
    a->abstractInfo = text;
    if (type == DynamicPoiAbstract::kGroupPurchase) a->result = std::make_shared<GroupPurchase>();
    if (type == DynamicPoiAbstract::kCoupon) a->result = std::make_shared<Coupon>();
    return a;
}

}  // namespace

std::shared_ptr<Poi> richPlace(const RichPlaceSpec& spec) {
    auto poi = std::make_shared<Poi>();
    poi->setUuid("rich1");
    poi->name = "星光影城川菜馆";
    poi->location = {113.3245f, 23.1365f};
    poi->cityId = 1;
    poi->address = "天河路 208 号";
    // Two numbers in one string, separated by "|".
    poi->phoneNumber = "020-03881234|020-03885678";
    poi->distanceInfo = "1.2公里";
    poi->ruzaRaduMode = 1;
    poi->setIsNewwest(true);
    auto d = std::make_shared<Description>();
    d->score = 8;
    d->cuisines = {"川菜"};
    d->taste = "8.6";
    d->environment = "8.1";
    d->fuWuPingJia = "7.9";
    d->perCapita = 88;
    d->recommendFood = {"水煮鱼", "回锅肉"};
    d->line = {"12路", "45路"};
    d->recommend = {"包间", "停车"};
    d->serviceTime = "10:00-22:00";
    d->introduction = "老字号川菜，楼上是影城。";
    poi->description = d;
    // With activities off the array starts empty. Only the film abstract (if any) and the
    // signature-dish abstract are then added, in that order, so type 24 is always last.
    if (spec.activities) {
        poi->dyPoiAbstractArray = {abstract(13, "周末话剧《茶馆》"), abstract(2, "双人套餐"),
                                   abstract(14, "川剧脸谱展"), abstract(22, "满100减20")};
    }
    // The film abstract is added only when spec.films is positive, independent of the film list
    // built below.
    if (spec.films > 0) poi->dyPoiAbstractArray.push_back(abstract(4, "正在上映"));
    poi->dyPoiAbstractArray.push_back(abstract(24, "招牌菜"));

    poi->ruzaRaduResult = std::make_shared<RuzaRaduResult>();
    for (int n = 0; n < spec.reviews; ++n) {
        auto review = std::make_shared<RuzaRadu>();
        review->content = "第" + std::to_string(n + 1) + "条点评：味道不错";
        // The day digit cycles 1 to 9 (1 + n % 9), so review n = 9 repeats review 0's date string.
        review->date = "2026-12-0" + std::to_string(1 + n % 9);
        review->userId = 100 + n;
        poi->ruzaRaduResult->ruzaRaduArray.push_back(review);
    }
    // The server total is set to exactly the number of reviews built above.
    poi->ruzaRaduResult->setTotalNumOnServer(spec.reviews);
    poi->ruzaRaduResultIsNewwest = true;

    poi->signatureDishesResult = std::make_shared<SignatureDishesResult>();
    for (const char* name : {"水煮鱼", "回锅肉", "麻婆豆腐"}) {
        auto dish = std::make_shared<SignatureDish>();
        dish->dishName = name;
        poi->signatureDishesResult->signatureDishes->signatureDishArray.push_back(dish);
    }
    poi->signatureDishesRequestSuccess = true;

    poi->filmListResult = std::make_shared<DataListResult>(1);
    for (int n = 0; n < spec.films; ++n) {
        auto film = std::make_shared<Film>();
        film->name = "影片 " + std::to_string(n + 1);
        poi->filmListResult->dataListArray.push_back(film);
    }

    poi->busLineResult = std::make_shared<BusLineResult>();
    poi->busLineResult->type = BusLineResult::kLines;
    for (int n = 0; n < spec.busLines; ++n) {
        auto line = std::make_shared<BusLine>();
        line->lineName = std::to_string(10 + n) + "路";
        poi->busLineResult->lineArray.push_back(line);
    }
    // Recommendation n gets uuid "near<n>" and price 60 + 10n; for example n = 2 gives "￥80".
    for (int n = 0; n < spec.recommendations; ++n) {
        auto other = std::make_shared<Poi>();
        other->setUuid("near" + std::to_string(n));
        other->name = "同类川菜 " + std::to_string(n + 1);
        other->priceDesc = "￥" + std::to_string(60 + 10 * n);
        poi->recommandPoiArray.push_back(other);
    }
    return poi;
}

}  // namespace testing_support
