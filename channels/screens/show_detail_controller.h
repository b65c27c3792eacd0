// The detail screens of a show and of an exhibition: twins over the channel item detail base,
// with the default detail view.
#pragma once

#include <memory>
#include <string>

#include "channels/records/channel_records.h"
#include "channels/screens/detail/find_result_detail.h"

class Poi;

// The answers of a show's or an exhibition's record.
template <class Record>
class PlacedEventDetailDataSource : public FindResultDetailDataSource {
public:
    PlacedEventDetailDataSource() { setHasTitle(true); }
    // The inline detail picture at scale 2, else the cached download of its address.
    std::shared_ptr<kit::Image> image() override;
    std::optional<std::string> name() override;
    int hot() override;
    std::optional<std::string> timeDesc() override;
    std::optional<std::string> price() override;
    std::optional<std::string> introduction() override;
    std::shared_ptr<Record> record() const { return std::dynamic_pointer_cast<Record>(result()); }
};
using ShowResultDetailDataSource = PlacedEventDetailDataSource<Show>;
using ExhibitionResultDetailDataSource = PlacedEventDetailDataSource<Exhibition>;

// What tells the twins apart.
struct PlacedEventDetailKind {
    int dty;
    const char *titleKey, *partNf, *allNf, *mapTitle;
    const char *shown, *hidden, *mapCode, *addressCode, *telephoneCode;
    bool logShownFirst;
};

class PlacedEventDetailController : public FindResultDetailController {
public:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void rightButtonItemClicked(kit::Control* sender) override;
    void addressTableItemClicked(int idx) override;
    void telTableItemClicked(int idx) override;

    std::shared_ptr<PlaceObject> getCurrentPlaceObject() override;
    std::vector<std::string> getImageUrlArrayWithObject() override;
    void sendNewRequest() override;

protected:
    PlacedEventDetailController(std::shared_ptr<PlacedEventRecord> record, const PlacedEventDetailKind& kind,
                                std::shared_ptr<MerchantInfoViewDataSourceImp> dataSource, bool allFields);
    // The record of a place's abstract at the index, its id the abstract's master id; null when
    // there is none.
    static std::shared_ptr<ChannelRecord> recordFromPoi(const std::shared_ptr<Poi>& poi, int dyPoiIdx);
    void setRetrieveFindRequestWithNf(const char* nf);
    virtual std::shared_ptr<kit::ViewController> makeMapScreen() = 0;

    std::shared_ptr<PlacedEventRecord> record_;
    const PlacedEventDetailKind& kind_;
};

class ShowDetailController : public PlacedEventDetailController {
public:
    // From the show list or the shows on the map: the list's record.
    explicit ShowDetailController(std::shared_ptr<Show> findResult);
    // From a place's detail: the place and the index of the abstract in its list.
    ShowDetailController(std::shared_ptr<Poi> poi, int dyPoiIdx);
    std::string className() const override { return "ShowDetailController"; }

    static std::shared_ptr<Show> getShowFromPoi(const std::shared_ptr<Poi>& poi, int dyPoiIdx);

protected:
    std::shared_ptr<kit::ViewController> makeMapScreen() override;
};
