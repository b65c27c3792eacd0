// The two roles around the place detail view: where its facts come from and who hears its taps.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/screens/ruza_radu_table.h"
#include "channels/records/dynamic_poi_delegate.h"
#include "channels/screens/merchant_info_view.h"
#include "channels/screens/signature_dishes_table.h"
#include "transit/screens/buslines/bus_line_table_view.h"
#include "transit/screens/subway/subway_view.h"
#include "ui/buttons/buttons_view.h"

class BusLine;
class ChannelRecord;
class DataListItem;
class Description;
class Poi;
class RuzaRadu;

namespace kit {
class Button;
}

class RecommandPoiTableDelegate {
public:
    virtual ~RecommandPoiTableDelegate() = default;
    virtual void recommandPoiClicked(const std::shared_ptr<Poi>& poi) = 0;
};

// Read while the view lays out its blocks; most answers follow the place as requests fill it.
class PoiDetailBaseViewDataSource {
public:
    virtual ~PoiDetailBaseViewDataSource() = default;
    virtual std::string name() = 0;
    virtual bool shouldShowDistance() = 0;
    virtual std::optional<std::string> distance() = 0;
    virtual std::shared_ptr<MerchantInfoViewDataSource> merchantInfoDataSource() = 0;
    virtual std::shared_ptr<Description> descriptionDataSrouce() = 0;
    virtual std::vector<int> dynamicPoiTagArray() = 0;
    virtual std::vector<std::shared_ptr<ChannelRecord>> gpDynamicPoiBaseTableDS() = 0;
    virtual std::vector<std::shared_ptr<DataListItem>> filmDynamicPoiBaseTableDS() = 0;
    virtual std::vector<std::string> showDynamicPoiBaseTableDS() = 0;
    virtual std::vector<std::string> exhibitionDynamicPoiBaseTableDS() = 0;
    virtual std::vector<std::string> couponDynamicPoiBaseTableDS() = 0;
    virtual bool poiHasLines() = 0;
    virtual std::vector<std::shared_ptr<BusLine>> poiBusLineTableDS() = 0;
    virtual bool poiHasFood() = 0;
    virtual std::shared_ptr<RuzaRadu> ruzaRaduViewDataSource() = 0;
    virtual bool shouldAddRuzaRaduTable() = 0;
    virtual int ruzaRaduMode() = 0;
    virtual int poiProperty() = 0;
    virtual int propertyIntValue() = 0;
    // The dish rows; nothing when there are none at all.
    virtual std::optional<std::vector<std::string>> signatureDishesViewDataSource() = 0;
    virtual bool shouldAddSignatureDishesTable() = 0;
    virtual std::optional<std::string> jiuDianFuWu() = 0;
    virtual std::optional<std::string> fangJianSheShi() = 0;
    virtual std::vector<std::shared_ptr<Poi>> recommandPoiTableDS() = 0;
    virtual bool showRecommandPoi() = 0;
    virtual std::vector<std::shared_ptr<ButtonProperty>> bottomButtonPropertyArray() = 0;
    virtual std::shared_ptr<ButtonProperty> bookmarkImageTitle() = 0;
};

// Every block of the view gets this delegate as its own, so taps reach the screen directly.
class PoiDetailBaseViewDelegate : public MerchantInfoViewDelegate,
                                  public RuzaRaduTableDelegate,
                                  public DynamicPoiDelegate,
                                  public ButtonsViewDelegate,
                                  public SubwayStationSearchDelegate,
                                  public BusLineTableDelegate,
                                  public SignatureDishesTableDelegate,
                                  public RecommandPoiTableDelegate {
public:
    virtual void weiXinShareButtonClicked(kit::Button* button) = 0;
    virtual void menuButtonClicked(kit::Button* button) = 0;
};
