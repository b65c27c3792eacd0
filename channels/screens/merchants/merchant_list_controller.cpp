#include "channels/screens/merchants/merchant_list_controller.h"

#include "channels/records/channel_records.h"
#include "channels/requests/channel_list_requests.h"

std::shared_ptr<MerchantInfoViewDataSource> MerchantListDataSourceImp::makeBlockDataSource(
    const std::shared_ptr<DataListItem>& record, int idx) {
    return std::make_shared<MerchantInfoViewDataSourceImp>(std::dynamic_pointer_cast<GroupPurchaseShop>(record),
                                                           std::nullopt, 0, idx);
}

MerchantListView::MerchantListView(const kit::Rect& frame, std::weak_ptr<BlockListDataSource> dataSource,
                                   std::weak_ptr<MerchantInfoViewDelegate> delegate)
    : BlockListView(frame, std::move(dataSource), std::move(delegate), 30, 8, 6) {}

std::shared_ptr<MerchantListView> MerchantListView::initWithFrame(const kit::Rect& frame,
                                                                  std::weak_ptr<BlockListDataSource> dataSource,
                                                                  std::weak_ptr<BlockListController> delegate) {
    auto view = std::make_shared<MerchantListView>(frame, std::move(dataSource), delegate);
    view->setUp(delegate);
    return view;
}

std::shared_ptr<MerchantInfoView> MerchantListView::makeBlock(
    const kit::Rect& rect, const std::shared_ptr<MerchantInfoViewDataSource>& dataSource, int) {
    return std::make_shared<MerchantInfoView>(rect, dataSource, actionDelegate_);
}

MerchantListController::MerchantListController(std::string tuid, std::string flt, std::string titleText,
                                               kit::Point location, std::shared_ptr<PlaceObject> specifyPlace)
    : BlockListController(std::make_shared<MerchantListDataSourceImp>(titleText), "groupPurchaseShop",
                          {"FG", "FGD", "FGB", "FGC"}),
      tuid(std::move(tuid)), flt(std::move(flt)), titleText(std::move(titleText)), location(location),
      specifyPlace(std::move(specifyPlace)) {
    if (this->tuid.empty()) return;
    // The screen answers the request once it is shown (it is not shared before).
    auto request = std::make_shared<GroupPurchaseShopRequest>();
    request->setSelLocation(location);
    request->setTguid(this->tuid);
    if (!this->flt.empty()) request->setFlt(this->flt);
    request_ = request;
    prepareRequest(this->specifyPlace);
}

std::shared_ptr<BlockListView> MerchantListController::makeListView(const kit::Rect& frame) {
    return MerchantListView::initWithFrame(frame, dataSource_, selfAs<BlockListController>());
}

std::shared_ptr<PlaceObject> MerchantListController::routePlaceOf(const std::shared_ptr<DataListItem>& record) {
    auto shop = std::dynamic_pointer_cast<GroupPurchaseShop>(record);
    if (!shop) return nullptr;
    auto place = std::make_shared<PlaceObject>(shop->branchName, shop->location);
    place->setAddress(shop->addressText());
    return place;
}
