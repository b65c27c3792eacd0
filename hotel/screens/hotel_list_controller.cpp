#include "hotel/screens/hotel_list_controller.h"

#include "context/context.h"
#include "hotel/requests/hotel_list_request.h"
#include "hotel/screens/hotel_cell_view_data_source.h"
#include "hotel/screens/hotel_detail_view_controller.h"
#include "hotel/screens/hotel_main_view.h"
#include "hotel/screens/hotel_phase_view.h"
#include "protocol/images/img_cache.h"
#include "search/requests/poi_statistics_request.h"
#include "search/screens/common_poi_detail_controller.h"
#include "search/screens/onmap/poi_result_on_map_controller.h"
#include "search/screens/results/hotel_cell_view.h"
#include "search/screens/results/result_places.h"

// ---- rows ----

HotelTabelDataSource::HotelTabelDataSource(std::shared_ptr<PlaceObject> specifyPlace) {
    cellHeight = Context::current().isIpad() ? 110 : 90;
    setBasePlace(std::move(specifyPlace));
}

std::shared_ptr<kit::View> HotelTabelDataSource::getCellView(const std::shared_ptr<DataListItem>& item) {
    auto poi = std::dynamic_pointer_cast<Poi>(item);
    std::shared_ptr<PoiResultCellViewDataSourceProtocol> data;
    if (std::dynamic_pointer_cast<HotelPoi>(poi)) data = HotelCellViewDataSource::initWithPoi(poi, true);
    auto cell = HotelCellView::initWithDataSource(std::move(data), true);
    if (cell) cell->setImageWithAnimation(willReloadCell);
    return cell;
}

HotelListDataSource::HotelListDataSource(std::function<void()> sendRetriveMoreRequest,
                                         std::shared_ptr<PlaceObject> place)
    : FindResultListDataSource(std::make_shared<HotelTabelDataSource>(place), std::move(sendRetriveMoreRequest)),
      specifyPlace(std::move(place)) {}

void HotelListView::build() {
    FindResultListView::build();
    // The step band stands with its foot a point below the view's, in the room the table gives up.
    const float foot = frame().size.height + 1;
    if (const auto& table = baseTableView()) {
        kit::Rect shorter = table->frame();
        shorter.size.height = foot - HotelPhaseView::kHeight;
        table->setFrame(shorter);
    }
    phaseView_ = HotelPhaseView::initWithPhaseIndexBottomY(0, foot);
    addSubview(phaseView_);
}

// ---- screen ----

HotelListController::HotelListController(std::shared_ptr<HotelListRequest> request,
                                         std::shared_ptr<PlaceObject> specifyPlace, kit::Date in, kit::Date out)
    : FindResultListController(std::move(request), std::move(specifyPlace)), checkInDate(in), checkOutDate(out) {}

void HotelListController::createResultListView() {
    std::weak_ptr<HotelListController> weak = selfAs<HotelListController>();
    dataSource_ = std::make_shared<HotelListDataSource>(
        [weak] {
            if (auto screen = weak.lock()) screen->sendRetriveMoreRequest();
        },
        specifyPlace_);
    Context& context = Context::current();
    const kit::Rect frame(0, 0, context.screenWidth(), context.screenHeight() - 45);
    auto view = FindResultListView::initWithFrame<HotelListView>(frame, dataSource_, weak, cityId_, context.hotelFilters());
    view->specifyPlace = specifyPlace_;
    if (specifyPlace_) view->setViewWithBasePlace(specifyPlace_);
    findResultListView_ = view;
    titleString_ = "可预订酒店";
}

void HotelListController::viewWillAppear(bool animated) {
    FindResultListController::viewWillAppear(animated);
    Context::current().addRecord("HD");
}

void HotelListController::viewDidAppear(bool animated) {
    FindResultListController::viewDidAppear(animated);
    if (findResultListView_) findResultListView_->reloadTableView();
}

void HotelListController::viewDidDisappear(bool animated) {
    FindResultListController::viewDidDisappear(animated);
    Context::current().addRecord("FBO-" + std::to_string(findResultListView_ ? findResultListView_->getIndexViewClickNum() : 0));
}

void HotelListController::rightButtonItemClicked(kit::Control* sender) {
    FindResultListController::rightButtonItemClicked(sender);
    Context::current().addRecord("HDA");
}

void HotelListController::showResultOnMap() {
    int start = 0;
    auto window = findResultListView_->getVisibleCellObject(&start);
    if (window.empty()) return;
    std::vector<std::shared_ptr<Poi>> places;
    for (const auto& item : window)
        if (auto poi = std::dynamic_pointer_cast<Poi>(item)) places.push_back(poi);
    auto map = PoiResultOnMapController::initWithResultArray(places, start, true, findResultListView_->firstVisibleIndex,
                                                             basePlace_, false);
    map->checkInDate = checkInDate;
    map->checkOutDate = checkOutDate;
    if (auto result = std::dynamic_pointer_cast<PoiListResult>(dataListRequest_->result()))
        map->poiRawDataArray = result->rawPoiDataArray;
    Context::current().setNeedRemoveLocationPinView(true);
    pushAnimated(map);
}

void HotelListController::tableCellClicked(const std::shared_ptr<DataListItem>& object) {
    Context& context = Context::current();
    if (auto hotel = std::dynamic_pointer_cast<HotelPoi>(object)) {
        hotel->setCityId(HotelMainView::getCurrentHotelCityId());
        if (auto result = std::dynamic_pointer_cast<PoiListResult>(dataListRequest_->result()))
            ResultPlaces::attachStoredRecord(*hotel, result->rawPoiDataArray);
        if (const auto& statistics = context.poiStatisticsRequest())
            statistics->sendPoiStatisticsRequest(hotel->index, 1, hotel->uuid.value_or(""), "HD");
        pushAnimated(std::make_shared<HotelDetailViewController>(hotel, checkInDate, checkOutDate));
        return;
    }
    if (auto poi = std::dynamic_pointer_cast<Poi>(object)) {
        if (context.mapEngine())
            poi->setCityId(context.mapEngine()->getCityIdFromLonLat(
                MapPoint{static_cast<float>(poi->location.x), static_cast<float>(poi->location.y)}));
        pushAnimated(std::make_shared<CommonPoiDetailController>(poi, false, true));
    }
}

std::shared_ptr<Picture> HotelListController::getImageUrlWithObject(const std::shared_ptr<DataListItem>& object) {
    auto hotel = std::dynamic_pointer_cast<HotelPoi>(object);
    if (!hotel) return nullptr;
    if (!hotel->listPicture) {
        hotel->listPicture = HotelListPicture::initWithUrl(std::nullopt);
        return nullptr;
    }
    auto& picture = hotel->listPicture;
    if (!picture->url() || picture->image) return nullptr;
    const auto& cache = Context::current().imgCache();
    if (cache && cache->imageIsExist(picture->url())) return nullptr;
    picture->setDataStatus(Picture::Waiting);
    return picture;
}
