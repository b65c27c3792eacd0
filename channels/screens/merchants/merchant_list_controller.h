// The branches of one group-purchase deal, page by page, each as a merchant block.
#pragma once

#include <memory>
#include <string>

#include "channels/screens/merchants/block_list.h"
#include "kit/base/geometry.h"
#include "protocol/records/place_object.h"

class MerchantListDataSourceImp : public BlockListDataSource {
public:
    explicit MerchantListDataSourceImp(std::string titleText) : BlockListDataSource(std::move(titleText)) {}

protected:
    // A branch's block: no scope, no branch count, its index.
    std::shared_ptr<MerchantInfoViewDataSource> makeBlockDataSource(const std::shared_ptr<DataListItem>& record,
                                                                    int idx) override;
};

class MerchantListView : public BlockListView {
public:
    static std::shared_ptr<MerchantListView> initWithFrame(const kit::Rect& frame,
                                                           std::weak_ptr<BlockListDataSource> dataSource,
                                                           std::weak_ptr<BlockListController> delegate);
    MerchantListView(const kit::Rect& frame, std::weak_ptr<BlockListDataSource> dataSource,
                     std::weak_ptr<MerchantInfoViewDelegate> delegate);
    std::string className() const override { return "MerchantListView"; }

protected:
    std::shared_ptr<MerchantInfoView> makeBlock(const kit::Rect& rect,
                                                const std::shared_ptr<MerchantInfoViewDataSource>& dataSource,
                                                int idx) override;
};

class MerchantListController : public BlockListController {
public:
    // The deal's id, the list's filter, the title band's text, the list position and the place
    // the list was searched around. Without a deal id the screen asks nothing.
    MerchantListController(std::string tuid, std::string flt, std::string titleText, kit::Point location,
                           std::shared_ptr<PlaceObject> specifyPlace);
    std::string className() const override { return "MerchantListController"; }

    void groupPurchaseShopRequestFinishedAction(const std::shared_ptr<RequestResult>& answer) {
        requestFinishedAction(answer);
    }

    std::string tuid, flt, titleText;
    kit::Point location;
    std::shared_ptr<PlaceObject> specifyPlace;

protected:
    std::shared_ptr<BlockListView> makeListView(const kit::Rect& frame) override;
    std::shared_ptr<PlaceObject> routePlaceOf(const std::shared_ptr<DataListItem>& record) override;
};
