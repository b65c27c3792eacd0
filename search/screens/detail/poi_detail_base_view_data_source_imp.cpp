/*
 * Turns one shared Poi record into the answers the place detail view asks for, and falls back on
 * empty text, false, zero, nullopt or empty lists whenever no place was given. The constructor
 * scans the place's dynamic abstracts once. From them it sets the food and film flags and builds
 * an ordered list of activity types without repeats. It also copies the group purchase, show,
 * exhibition and coupon rows up front. Film rows and bus lines are read again from the place on
 * each call, so results that arrive later still show, but only while the flags set earlier allow
 * them. The bookmark buttons ask the current context's bookmark store every time they are built.
 */
#include "search/screens/detail/poi_detail_base_view_data_source_imp.h"

#include <algorithm>

#include "context/context.h"
#include "channels/records/data_list_result.h"
#include "channels/records/dynamic_poi_abstract.h"
#include "channels/screens/dynamic_poi_base_table.h"
#include "channels/records/signature_dishes_result.h"
#include "personal/stores/poi_book_mark.h"
#include "search/records/poi.h"
#include "search/records/description.h"
#include "transit/records/bus_line.h"

PoiDetailBaseViewDataSourceImp::PoiDetailBaseViewDataSourceImp(std::shared_ptr<Poi> poi) : poi_(std::move(poi)) {
    dynamicPoiTagArray_.reserve(5);
    // With no place, the flags stay false and the cached lists stay empty, and each accessor
    // relies on its own null check.
    if (!poi_) return;
    for (const auto& abstract : poi_->dyPoiAbstractArray) {
        if (!abstract) continue;
        // Dishes and film only set flags here; their types are still recorded as tags below like
        // any other.
        if (abstract->type == DynamicPoiAbstract::kDishes) poiHasFood_ = true;
        if (abstract->type == DynamicPoiAbstract::kFilm) poiHasFilms_ = true;
        // The linear search keeps first-seen order and drops repeats: abstracts of types A, B, A
        // give tags [A, B], and the view lays out activity blocks in this order.
        if (std::find(dynamicPoiTagArray_.begin(), dynamicPoiTagArray_.end(), abstract->type) == dynamicPoiTagArray_.end())
            dynamicPoiTagArray_.push_back(abstract->type);
    }
    // These four lists are copied once here, so later changes to the place's data do not reach
    // them, unlike films and bus lines.
    gpDynamicPoiBaseTableDS_ = DynamicPoiBaseTable::getGroupPurchaseArrayFromPOI(*poi_);
    showDynamicPoiBaseTableDS_ = DynamicPoiBaseTable::getDynamicPoiArray(DynamicPoiAbstract::kShow, *poi_);
    exhibitionDynamicPoiBaseTableDS_ = DynamicPoiBaseTable::getDynamicPoiArray(DynamicPoiAbstract::kExhibition, *poi_);
    couponDynamicPoiBaseTableDS_ = DynamicPoiBaseTable::getDynamicPoiArray(DynamicPoiAbstract::kCoupon, *poi_);
    // Lines count only when the description has a non-empty line field; the bus line list itself
    // can arrive later.
    poiHasLines_ = poi_->description && !poi_->description->line.empty();
}

std::string PoiDetailBaseViewDataSourceImp::name() { return poi_ ? poi_->name : ""; }

bool PoiDetailBaseViewDataSourceImp::shouldShowDistance() { return poi_ && poi_->shouldShowDistance; }

std::optional<std::string> PoiDetailBaseViewDataSourceImp::distance() {
    return poi_ ? poi_->distanceInfo : std::nullopt;
}

std::shared_ptr<MerchantInfoViewDataSource> PoiDetailBaseViewDataSourceImp::merchantInfoDataSource() {
    // Built on the first request and then kept, so every caller after that gets the same merchant
    // info source for this place.
    if (!merchantInfoDataSourceImp_)
        merchantInfoDataSourceImp_ = std::make_shared<MerchantInfoViewDataSourceImp>(poi_, std::nullopt, 1, 0);
    return merchantInfoDataSourceImp_;
}

std::shared_ptr<Description> PoiDetailBaseViewDataSourceImp::descriptionDataSrouce() {
    return poi_ ? poi_->description : nullptr;
}

std::vector<std::shared_ptr<DataListItem>> PoiDetailBaseViewDataSourceImp::filmDynamicPoiBaseTableDS() {
    // Needs both the film flag from the constructor and a loaded film result; otherwise the cached
    // list is cleared, so an earlier result is not returned again.
    if (poiHasFilms_ && poi_ && poi_->filmListResult)
        filmDynamicPoiBaseTableDS_ = poi_->filmListResult->dataListArray;
    else
        filmDynamicPoiBaseTableDS_.clear();
    return filmDynamicPoiBaseTableDS_;
}

std::vector<std::shared_ptr<BusLine>> PoiDetailBaseViewDataSourceImp::poiBusLineTableDS() {
    // A list set through setPoiBusLineTableDS is overwritten on the next call, either by the
    // place's loaded lines or by clearing.
    if (poiHasLines_ && poi_ && poi_->busLineResult)
        poiBusLineTableDS_ = poi_->busLineResult->lineArray;
    else
        poiBusLineTableDS_.clear();
    return poiBusLineTableDS_;
}

std::shared_ptr<RuzaRadu> PoiDetailBaseViewDataSourceImp::ruzaRaduViewDataSource() {
    return poi_ ? poi_->getTheHotestRuzaRaduOrNewestRuzaRadu() : nullptr;
}

bool PoiDetailBaseViewDataSourceImp::shouldAddRuzaRaduTable() { return poi_ && poi_->ruzaRaduRequestSuccess(); }

int PoiDetailBaseViewDataSourceImp::ruzaRaduMode() { return poi_ ? poi_->ruzaRaduMode : 0; }

int PoiDetailBaseViewDataSourceImp::poiProperty() { return poi_ ? poi_->property : 0; }

std::optional<std::string> PoiDetailBaseViewDataSourceImp::description() {
    return poi_ ? poi_->abstract : std::nullopt;
}

std::optional<std::vector<std::string>> PoiDetailBaseViewDataSourceImp::signatureDishesViewDataSource() {
    if (!poi_) return std::nullopt;
    // For food places, names come from the signature dishes result; a null dish is skipped and a
    // dish without a name becomes an empty string.
    if (poiHasFood_) {
        auto result = poi_->signatureDishesResult;
        // With food but no loaded result the answer is nullopt; it does not fall back on the
        // description's recommended food.
        if (!result || !result->signatureDishes) return std::nullopt;
        std::vector<std::string> names;
        for (const auto& dish : result->signatureDishes->signatureDishArray)
            if (dish) names.push_back(dish->dishName.value_or(""));
        return names;
    }
    // Places without food return the description's recommended food list as it is.
    if (!poi_->description) return std::nullopt;
    return poi_->description->recommendFood;
}

bool PoiDetailBaseViewDataSourceImp::shouldAddSignatureDishesTable() {
    return poi_ && poi_->signatureDishesRequestSuccess;
}

std::optional<std::string> PoiDetailBaseViewDataSourceImp::jiuDianFuWu() {
    return poi_ ? poi_->hotelFacilities : std::nullopt;
}

std::vector<std::shared_ptr<Poi>> PoiDetailBaseViewDataSourceImp::recommandPoiTableDS() {
    return poi_ ? poi_->recommandPoiArray : std::vector<std::shared_ptr<Poi>>{};
}

bool PoiDetailBaseViewDataSourceImp::showRecommandPoi() { return poi_ && poi_->showRecommandPoi; }

bool PoiDetailBaseViewDataSourceImp::isBookmarked() const {
    Context& context = Context::current();
    // Asked on each call, so titles built from it follow bookmarks added or removed elsewhere; a
    // missing store counts as not bookmarked.
    return poi_ && context.poiBookMark() && context.poiBookMark()->hasBookmarkRecord(poi_);
}

std::vector<std::shared_ptr<ButtonProperty>> PoiDetailBaseViewDataSourceImp::bottomButtonPropertyArray() {
    bool marked = isBookmarked();
    // Four buttons in a fixed order; only the second follows the bookmark state, and it swaps both
    // its title and its image.
    return {
        ButtonProperty::buttonPropertyWithTitle("周边", "arroundSearchButtonImage", "blackBgImage", ""),
        ButtonProperty::buttonPropertyWithTitle(marked ? "取消收藏" : "收藏",
                                                marked ? "cancelBookmarkImage" : "bookMarkButtonImage", "blackBgImage", ""),
        ButtonProperty::buttonPropertyWithTitle("分享", "sendMessageButtonImage", "blackBgImage", ""),
        ButtonProperty::buttonPropertyWithTitle("纠错", "debugButtonImage", "blackBgImage", ""),
    };
}

std::shared_ptr<ButtonProperty> PoiDetailBaseViewDataSourceImp::bookmarkImageTitle() {
    bool marked = isBookmarked();
    // Same title and image choice as the second bottom button, but with empty background image
    // names.
    return ButtonProperty::buttonPropertyWithTitle(marked ? "取消收藏" : "收藏",
                                                   marked ? "cancelBookmarkImage" : "bookMarkButtonImage", "", "");
}
