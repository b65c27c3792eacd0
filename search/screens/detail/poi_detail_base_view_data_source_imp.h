// The facts of an ordinary place for its detail view, read from the place as its requests fill it.
#pragma once

#include <memory>
#include <vector>

#include "search/screens/detail/poi_detail_base_view_protocols.h"

class Poi;

class PoiDetailBaseViewDataSourceImp : public PoiDetailBaseViewDataSource {
public:
    // Takes shared ownership of the place; a null place is accepted, and each answer then falls
    // back on an empty, false or zero value.
    explicit PoiDetailBaseViewDataSourceImp(std::shared_ptr<Poi> poi);

    std::string name() override;
    bool shouldShowDistance() override;
    std::optional<std::string> distance() override;
    std::shared_ptr<MerchantInfoViewDataSource> merchantInfoDataSource() override;
    std::shared_ptr<Description> descriptionDataSrouce() override;
    // These inline accessors return copies of lists built once in the constructor.
    std::vector<int> dynamicPoiTagArray() override { return dynamicPoiTagArray_; }
    std::vector<std::shared_ptr<ChannelRecord>> gpDynamicPoiBaseTableDS() override { return gpDynamicPoiBaseTableDS_; }
    std::vector<std::shared_ptr<DataListItem>> filmDynamicPoiBaseTableDS() override;
    std::vector<std::string> showDynamicPoiBaseTableDS() override { return showDynamicPoiBaseTableDS_; }
    std::vector<std::string> exhibitionDynamicPoiBaseTableDS() override { return exhibitionDynamicPoiBaseTableDS_; }
    std::vector<std::string> couponDynamicPoiBaseTableDS() override { return couponDynamicPoiBaseTableDS_; }
    bool poiHasLines() override { return poiHasLines_; }
    std::vector<std::shared_ptr<BusLine>> poiBusLineTableDS() override;
    bool poiHasFood() override { return poiHasFood_; }
    std::shared_ptr<RuzaRadu> ruzaRaduViewDataSource() override;
    bool shouldAddRuzaRaduTable() override;
    int ruzaRaduMode() override;
    int poiProperty() override;
    // Same value as poiProperty, answered through it.
    int propertyIntValue() override { return poiProperty(); }
    std::optional<std::vector<std::string>> signatureDishesViewDataSource() override;
    bool shouldAddSignatureDishesTable() override;
    std::optional<std::string> jiuDianFuWu() override;
    // Always nothing here, so the hotel summary block built from this source shows at most the
    // hotel services part.
    std::optional<std::string> fangJianSheShi() override { return std::nullopt; }
    std::vector<std::shared_ptr<Poi>> recommandPoiTableDS() override;
    bool showRecommandPoi() override;
    std::vector<std::shared_ptr<ButtonProperty>> bottomButtonPropertyArray() override;
    std::shared_ptr<ButtonProperty> bookmarkImageTitle() override;

    // The place's summary text.
    std::optional<std::string> description();
    bool poiHasFilms() const { return poiHasFilms_; }
    // These setters override the flags the constructor derived; the film, bus line and dish
    // accessors read the flags on each call, so a change here changes what they return.
    void setPoiHasFilms(bool has) { poiHasFilms_ = has; }
    void setPoiHasLines(bool has) { poiHasLines_ = has; }
    void setPoiHasFood(bool has) { poiHasFood_ = has; }
    // Holds only until poiBusLineTableDS runs, which replaces or clears this list.
    void setPoiBusLineTableDS(std::vector<std::shared_ptr<BusLine>> lines) { poiBusLineTableDS_ = std::move(lines); }
    const std::shared_ptr<Poi>& poi() const { return poi_; }

protected:
    // Whether the place bookmark store holds the place, asked each time.
    bool isBookmarked() const;

private:
    std::shared_ptr<Poi> poi_;
    // Activity types in first-seen order, without repeats.
    std::vector<int> dynamicPoiTagArray_;
    std::vector<std::shared_ptr<ChannelRecord>> gpDynamicPoiBaseTableDS_;
    std::vector<std::string> showDynamicPoiBaseTableDS_, exhibitionDynamicPoiBaseTableDS_, couponDynamicPoiBaseTableDS_;
    // Refilled or cleared by each call of their accessors.
    std::vector<std::shared_ptr<DataListItem>> filmDynamicPoiBaseTableDS_;
    std::vector<std::shared_ptr<BusLine>> poiBusLineTableDS_;
    bool poiHasFilms_ = false, poiHasLines_ = false, poiHasFood_ = false;
    // Created on the first merchantInfoDataSource call and reused after that.
    std::shared_ptr<MerchantInfoViewDataSourceImp> merchantInfoDataSourceImp_;
};
