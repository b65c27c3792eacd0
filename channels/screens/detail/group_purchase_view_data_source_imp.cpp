#include "channels/screens/detail/group_purchase_view_data_source_imp.h"

#include "channels/requests/group_purchase_corp_list.h"
#include "channels/screens/channel_skin.h"
#include "channels/screens/group_purchase_view_helper.h"
#include "kit/ui/containers/table_view_cell.h"
#include "protocol/images/img_cache.h"
#include "ui/base/view_helper.h"
#include "ui/lists/fit_size_table_view_cell.h"
#include "ui/lists/table_cell_view_data_source.h"
#include "ui/lists/text.h"

namespace {

std::shared_ptr<kit::Image> cached(const std::shared_ptr<Picture>& picture) {
    const auto& cache = Context::current().imgCache();
    if (!cache || !picture || !picture->url()) return nullptr;
    return cache->getImageWithName(picture->url());
}

}  // namespace

std::shared_ptr<GroupPurchaseCorp> GroupPurchaseViewDataSourceImp::partner() {
    const auto& list = Context::current().groupPurchaseCorpList();
    if (!list || !result) return nullptr;
    return list->getGroupPurchaseCorpWithKey(std::to_string(result->dataSource));
}

std::shared_ptr<kit::Image> GroupPurchaseViewDataSourceImp::topImage() {
    return result ? cached(result->detailPicture) : nullptr;
}

std::shared_ptr<kit::Image> GroupPurchaseViewDataSourceImp::gpWebSitImage() {
    return result ? GroupPurchaseViewHelper::getGroupPurchaseTriImage(result->dataSource) : nullptr;
}

std::shared_ptr<kit::Image> GroupPurchaseViewDataSourceImp::setMealDetailImage() {
    return result ? cached(result->contentPicture) : nullptr;
}

GroupPurchaseViewDataSource::Text GroupPurchaseViewDataSourceImp::currentPrice() {
    return result ? result->price : std::nullopt;
}

GroupPurchaseViewDataSource::Text GroupPurchaseViewDataSourceImp::discount() {
    return result ? result->discount : std::nullopt;
}

GroupPurchaseViewDataSource::Text GroupPurchaseViewDataSourceImp::orginalPrice() {
    // Without an original price there is nothing to strike through.
    if (!result || !result->price || !result->originalPrice) return std::nullopt;
    return *result->originalPrice + "元";
}

GroupPurchaseViewDataSource::Text GroupPurchaseViewDataSourceImp::groupPurchaseDetail() {
    return result ? result->detailInfo : std::nullopt;
}

GroupPurchaseViewDataSource::Text GroupPurchaseViewDataSourceImp::refundDescription() {
    if (!result || !result->refundInfo) return std::nullopt;
    std::string text;
    for (char c : *result->refundInfo) {
        if (c == '"' || c == '[' || c == ']' || c == ' ') continue;
        text += c == ',' ? ' ' : c;
    }
    return text;
}

bool GroupPurchaseViewDataSourceImp::canRefund() { return refundDescription() != "不支持退款"; }

GroupPurchaseViewDataSource::Text GroupPurchaseViewDataSourceImp::methodOfRefund() {
    if (!canRefund()) return std::nullopt;
    auto corp = partner();
    return corp ? corp->refundDes : std::nullopt;
}

GroupPurchaseViewDataSource::Text GroupPurchaseViewDataSourceImp::purchaseCountText() {
    if (!result) return std::nullopt;
    return std::to_string(result->numPurchasePeople) + "人购买";
}

GroupPurchaseViewDataSource::Text GroupPurchaseViewDataSourceImp::setMealDetail() {
    return result ? result->content : std::nullopt;
}

bool GroupPurchaseViewDataSourceImp::hasMealDeatailImage() {
    return result && result->contentPicture && result->contentPicture->url();
}

GroupPurchaseViewDataSource::Text GroupPurchaseViewDataSourceImp::purchaseNotice() {
    return result ? result->purchaseGuideline : std::nullopt;
}

GroupPurchaseViewDataSource::Text GroupPurchaseViewDataSourceImp::graphicDetailUrl() {
    return result ? result->graphicDetailUrl : std::nullopt;
}

bool GroupPurchaseViewDataSourceImp::supportFastPurchase() { return result && result->supportFastPurchase(); }

std::shared_ptr<MerchantInfoViewDataSource> GroupPurchaseViewDataSourceImp::merchantDataSource() {
    if (!merChantDataSource_ && result && result->groupPurchaseShop) {
        auto imp = std::make_shared<MerchantInfoViewDataSourceImp>(result->groupPurchaseShop, scope, result->numBranch, 0);
        imp->setHasTitle(true);
        merChantDataSource_ = imp;
    }
    return merChantDataSource_;
}

std::shared_ptr<TableCellViewDataSource> GroupPurchaseViewDataSourceImp::getServiceTelTableDataSourceWithCellWidth(
    float width) {
    auto corp = partner();
    if (!corp || !corp->name || !corp->tel) return nullptr;
    serviceTelTableDataSource_ = std::make_shared<TableCellViewDataSource>();
    const ::Text title(*corp->name + "客服电话:" + *corp->tel, kit::Font::system(13),
                     channelSkinColor(&SkinConfigManage::boldContentFontColor));
    auto cell = ViewHelper::getTitleCellViewTitleText(title, nullptr, Context::current().image("callImage"), width);
    if (cell) {
        ViewHelper::setBgView(*cell, kit::Color::whiteColor());
        ViewHelper::setSelectedView(*cell);
        serviceTelTableDataSource_->addCellView(cell);
    }
    return serviceTelTableDataSource_;
}
