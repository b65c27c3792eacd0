// Every text and picture of the group-purchase detail page, derived from the record.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "channels/records/channel_records.h"
#include "channels/screens/detail/group_purchase_view.h"

class GroupPurchaseCorp;

class GroupPurchaseViewDataSourceImp : public GroupPurchaseViewDataSource {
public:
    explicit GroupPurchaseViewDataSourceImp(std::optional<std::string> scope) : scope(std::move(scope)) {}

    std::shared_ptr<TableCellViewDataSource> getServiceTelTableDataSourceWithCellWidth(float width) override;
    std::shared_ptr<kit::Image> topImage() override;
    std::shared_ptr<kit::Image> gpWebSitImage() override;
    std::shared_ptr<kit::Image> setMealDetailImage() override;
    Text currentPrice() override;
    Text discount() override;
    Text orginalPrice() override;
    Text groupPurchaseDetail() override;
    // Brackets, quotes and spaces removed, commas become spaces.
    Text refundDescription() override;
    Text purchaseCountText() override;
    Text setMealDetail() override;
    Text purchaseNotice() override;
    // The partner's refund text while refunds are possible.
    Text methodOfRefund() override;
    Text graphicDetailUrl() override;
    bool hasMealDeatailImage() override;
    bool canRefund() override;
    bool supportFastPurchase() override;
    std::shared_ptr<MerchantInfoViewDataSource> merchantDataSource() override;

    void setResult(std::shared_ptr<GroupPurchase> record) {
        result = std::move(record);
        merChantDataSource_.reset();
    }

    std::shared_ptr<GroupPurchase> result;
    std::optional<std::string> scope;

private:
    std::shared_ptr<GroupPurchaseCorp> partner();
    std::shared_ptr<TableCellViewDataSource> serviceTelTableDataSource_;
    std::shared_ptr<MerchantInfoViewDataSource> merChantDataSource_;
};
