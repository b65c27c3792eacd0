#include "search/records/poi_cell_view_data_source.h"

#include <algorithm>

#include "account/records/ruza_radu.h"
#include "account/records/user_info.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/language_format.h"
#include "context/skin_config_manage.h"
#include "channels/records/dynamic_poi_abstract.h"
#include "search/records/description.h"

std::shared_ptr<PoiCellViewDataSource> PoiCellViewDataSource::initWithPoi(std::shared_ptr<Poi> poi, bool showStamp) {
    if (!poi || poi->name.empty()) return nullptr;
    return std::make_shared<PoiCellViewDataSource>(std::move(poi), showStamp);
}

PoiCellViewDataSource::PoiCellViewDataSource(std::shared_ptr<Poi> poi, bool showStamp) : poi_(std::move(poi)) {
    clearParameters();
    for (const auto& abstract : poi_->dyPoiAbstractArray) {
        if (!abstract) continue;
        if (abstract->type == DynamicPoiAbstract::kDishes) hasDishes = true;
        else addDynamicTag(abstract->type);
    }
    this->showStamp = showStamp;
    showLeftImage_ = false;
}

void PoiCellViewDataSource::addDynamicTag(int type) {
    if (std::find(dynamicTagArray_.begin(), dynamicTagArray_.end(), type) == dynamicTagArray_.end())
        dynamicTagArray_.push_back(type);
}

int PoiCellViewDataSource::hot() const {
    if (!poi_->description || poi_->description->score <= 0) return 0;
    return std::min(poi_->description->score, 10);
}

PoiCellViewDataSource::Text PoiCellViewDataSource::perCapita() const {
    if (!poi_->description || poi_->description->perCapita <= 0) return std::nullopt;
    return LanguageFormat::format("%d%@", {static_cast<int32_t>(poi_->description->perCapita),
                                           AuxiliaryFunc::languageText("yuan")});
}

PoiCellViewDataSource::Text PoiCellViewDataSource::ruzaRadu() const {
    if (poi_->description && !poi_->description->line.empty()) {
        std::string lines;
        for (const std::string& line : poi_->description->line) lines += (lines.empty() ? "" : " ") + line;
        return lines;
    }
    if (poi_->oneRuzaRadu && poi_->oneRuzaRadu->content) return poi_->oneRuzaRadu->content;
    return poi_->address;
}

PoiCellViewDataSource::Text PoiCellViewDataSource::ruzaRaduImageName() const {
    if (poi_->oneRuzaRadu && poi_->oneRuzaRadu->content) return "ruzaRaduImageViewImage";
    if (poi_->address) return "poiAddressImage";
    return std::nullopt;
}

PoiCellViewDataSource::Text PoiCellViewDataSource::aPoiImageName() const {
    if (poi_->isAresult) return "titlePlaceImageViewImage";
    return std::nullopt;
}

std::shared_ptr<kit::Image> PoiCellViewDataSource::dishImage() const {
    if (!hasDishes) return nullptr;
    Context& context = Context::current();
    return context.skin() ? context.skin()->getImage("dishTagImage") : nullptr;
}

PoiCellViewDataSource::Text PoiCellViewDataSource::stampImageName(const char* red, const char* gray) const {
    if (!showStamp) return std::nullopt;
    Context& context = Context::current();
    bool loggedIn = context.userInfo() && context.userInfo()->isLoggedIn();
    if ((poi_->property & 1) && loggedIn) return red;
    if ((poi_->property & 2) && !loggedIn) return gray;
    return std::nullopt;
}
