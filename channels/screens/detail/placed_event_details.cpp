#include "channels/records/dynamic_poi_abstract.h"
#include "channels/screens/exhibition_detail_controller.h"
#include "channels/screens/show_detail_controller.h"
#include "context/context.h"
#include "kit/gfx/image.h"
#include "kit/ui/containers/navigation_controller.h"
#include "protocol/data_operate_request.h"
#include "protocol/images/img_cache.h"
#include "protocol/records/place_object.h"
#include "search/records/poi.h"
#include "ui/base/screen_openers.h"

namespace {

const PlacedEventDetailKind kShow{13,    "showDetail", "140506090b0c1516171819", "0103140506090a0b12151617181907080c0f10",
                                  "演出地点地图", "FL", "FLD", "FLA", "FLB", "FLC", false};
const PlacedEventDetailKind kExhibition{14,   "exhibitionDetail", "140506090b0c15",
                                        "0103140506090a0b121615171807080c0f10", "展览地点地图", "FP", "FPD", "FPA",
                                        "FPB", "FPC", true};

// The detail picture of a record: inline bytes at scale 2, else the cached download; none
// without a picture.
std::shared_ptr<kit::Image> detailImage(const std::shared_ptr<Picture>& picture) {
    if (!picture) return nullptr;
    if (picture->data())
        if (auto image = kit::Image::fromBytes(*picture->data(), 2)) return image;
    if (!picture->url()) return nullptr;
    const auto& cache = Context::current().imgCache();
    return cache ? cache->getImageWithName(picture->url()) : nullptr;
}

// The detail picture's address while it still has to be downloaded.
std::vector<std::string> pictureToFetch(const std::shared_ptr<Picture>& picture) {
    if (!picture || !picture->url() || picture->url()->empty() || picture->data()) return {};
    const auto& cache = Context::current().imgCache();
    if (cache && cache->imageIsExist(picture->url())) return {};
    return {*picture->url()};
}

}  // namespace

// ---- data ----

template <class Record>
std::shared_ptr<kit::Image> PlacedEventDetailDataSource<Record>::image() {
    auto r = record();
    return r ? detailImage(r->detailPicture) : nullptr;
}

template <class Record>
std::optional<std::string> PlacedEventDetailDataSource<Record>::name() {
    auto r = record();
    return r ? std::optional(r->name) : std::nullopt;
}

template <class Record>
int PlacedEventDetailDataSource<Record>::hot() {
    auto r = record();
    return r ? r->hot : -1;
}

template <class Record>
std::optional<std::string> PlacedEventDetailDataSource<Record>::timeDesc() {
    auto r = record();
    return r ? r->timeDesc : std::nullopt;
}

template <class Record>
std::optional<std::string> PlacedEventDetailDataSource<Record>::price() {
    auto r = record();
    return r ? r->price : std::nullopt;
}

template <class Record>
std::optional<std::string> PlacedEventDetailDataSource<Record>::introduction() {
    auto r = record();
    return r ? r->description : std::nullopt;
}

template class PlacedEventDetailDataSource<Show>;
template class PlacedEventDetailDataSource<Exhibition>;

// ---- screens ----

PlacedEventDetailController::PlacedEventDetailController(std::shared_ptr<PlacedEventRecord> record,
                                                         const PlacedEventDetailKind& kind,
                                                         std::shared_ptr<MerchantInfoViewDataSourceImp> dataSource,
                                                         bool allFields)
    : FindResultDetailController(record), record_(std::move(record)), kind_(kind) {
    setShopInfo(record_);
    dataSource_ = std::move(dataSource);
    if (record_ && !record_->isNewwest) setRetrieveFindRequestWithNf(allFields ? kind_.allNf : kind_.partNf);
}

std::shared_ptr<ChannelRecord> PlacedEventDetailController::recordFromPoi(const std::shared_ptr<Poi>& poi,
                                                                          int dyPoiIdx) {
    if (!poi) return nullptr;
    const auto index = static_cast<unsigned>(dyPoiIdx);
    if (index >= poi->dyPoiAbstractArray.size()) return nullptr;
    const auto& abstract = poi->dyPoiAbstractArray[index];
    return abstract ? abstract->result : nullptr;
}

void PlacedEventDetailController::setRetrieveFindRequestWithNf(const char* nf) {
    if (!record_) return;
    retrieveFindRequest_ = std::make_shared<RetrieveFindRequest>();
    retrieveFindRequest_->setDataId(record_->uid);
    retrieveFindRequest_->setDty(kind_.dty);
    if (cityId_ > 0) retrieveFindRequest_->c = cityId_;
    retrieveFindRequest_->setPic(std::string("14:") + (Context::current().isIpad() ? "252_360" : "210_300") + "_[0]");
    retrieveFindRequest_->setNf(std::string(nf));
}

void PlacedEventDetailController::viewDidLoad() {
    // The view (and its merchant block) answers this screen, which is shared only now.
    Context& context = Context::current();
    findResultDetailView_ = std::make_shared<FindResultDetailView>(
        kit::Rect(0, 0, context.screenWidth(), context.screenHeight() - 45),
        std::dynamic_pointer_cast<ResultDetailDataSourceProtocol>(dataSource_),
        std::static_pointer_cast<MerchantInfoViewDelegate>(selfAs<PlacedEventDetailController>()));
    FindResultDetailController::viewDidLoad();
    setTitle(context.text(kind_.titleKey));
    if (record_ && record_->isNewwest) setViewState(record_);
}

void PlacedEventDetailController::viewDidAppear(bool animated) {
    if (kind_.logShownFirst) Context::current().addRecord(kind_.shown);
    FindResultDetailController::viewDidAppear(animated);
    if (!kind_.logShownFirst) Context::current().addRecord(kind_.shown);
}

void PlacedEventDetailController::viewDidDisappear(bool animated) {
    FindResultDetailController::viewDidDisappear(animated);
    Context::current().addRecord(kind_.hidden);
}

void PlacedEventDetailController::sendNewRequest() {
    if (!record_ || record_->isNewwest || !retrieveFindRequest_) return;
    if (findResultDetailView_) findResultDetailView_->showLoadingView();
    retrieveFindRequest_->sendSingleRequest();
    pointAnswerAt(*retrieveFindRequest_, record_);
    findRequstIsLoading_ = true;
    Context::current().addRecord("FEA");
}

std::shared_ptr<PlaceObject> PlacedEventDetailController::getCurrentPlaceObject() {
    if (!record_) return nullptr;
    auto place = std::make_shared<PlaceObject>(record_->placeName, record_->location);
    place->setAddress(record_->address);
    return place;
}

std::vector<std::string> PlacedEventDetailController::getImageUrlArrayWithObject() {
    return record_ ? pictureToFetch(record_->detailPicture) : std::vector<std::string>{};
}

void PlacedEventDetailController::rightButtonItemClicked(kit::Control*) {
    Context& context = Context::current();
    context.addRecord(kind_.mapCode);
    auto screen = makeMapScreen();
    if (!screen) return;
    context.setNeedRemoveLocationPinView(true);
    if (auto* navigation = navigationController()) navigation->pushViewController(screen, true);
}

void PlacedEventDetailController::addressTableItemClicked(int idx) {
    Context::current().addRecord(kind_.addressCode);
    FindResultDetailController::addressTableItemClicked(idx);
}

void PlacedEventDetailController::telTableItemClicked(int idx) {
    Context::current().addRecord(kind_.telephoneCode);
    FindResultDetailController::telTableItemClicked(idx);
}

ShowDetailController::ShowDetailController(std::shared_ptr<Show> findResult)
    : PlacedEventDetailController(std::move(findResult), kShow, std::make_shared<ShowResultDetailDataSource>(), false) {}

ShowDetailController::ShowDetailController(std::shared_ptr<Poi> poi, int dyPoiIdx)
    : PlacedEventDetailController(getShowFromPoi(poi, dyPoiIdx), kShow, std::make_shared<ShowResultDetailDataSource>(),
                                  true) {}

std::shared_ptr<Show> ShowDetailController::getShowFromPoi(const std::shared_ptr<Poi>& poi, int dyPoiIdx) {
    auto show = std::dynamic_pointer_cast<Show>(recordFromPoi(poi, dyPoiIdx));
    if (show) show->uid = poi->dyPoiAbstractArray[static_cast<unsigned>(dyPoiIdx)]->masterUid;
    return show;
}

std::shared_ptr<kit::ViewController> ShowDetailController::makeMapScreen() {
    const auto& openers = Context::current().screenOpeners();
    auto show = std::dynamic_pointer_cast<Show>(record_);
    if (!show || !openers || !openers->makeShowResultOnMap) return nullptr;
    return openers->makeShowResultOnMap({show}, 0, false, 0, nullptr, kind_.mapTitle);
}

ExhibitionDetailController::ExhibitionDetailController(std::shared_ptr<Exhibition> findResult)
    : PlacedEventDetailController(std::move(findResult), kExhibition,
                                  std::make_shared<ExhibitionResultDetailDataSource>(), false) {}

ExhibitionDetailController::ExhibitionDetailController(std::shared_ptr<Poi> poi, int dyPoiIdx)
    : PlacedEventDetailController(getExhibitionFromPoi(poi, dyPoiIdx), kExhibition,
                                  std::make_shared<ExhibitionResultDetailDataSource>(), true) {}

std::shared_ptr<Exhibition> ExhibitionDetailController::getExhibitionFromPoi(const std::shared_ptr<Poi>& poi,
                                                                            int dyPoiIdx) {
    auto exhibition = std::dynamic_pointer_cast<Exhibition>(recordFromPoi(poi, dyPoiIdx));
    if (exhibition) exhibition->uid = poi->dyPoiAbstractArray[static_cast<unsigned>(dyPoiIdx)]->masterUid;
    return exhibition;
}

std::shared_ptr<kit::ViewController> ExhibitionDetailController::makeMapScreen() {
    const auto& openers = Context::current().screenOpeners();
    auto exhibition = std::dynamic_pointer_cast<Exhibition>(record_);
    if (!exhibition || !openers || !openers->makeExhibitionResultOnMap) return nullptr;
    return openers->makeExhibitionResultOnMap({exhibition}, 0, false, 0, nullptr, kind_.mapTitle);
}
