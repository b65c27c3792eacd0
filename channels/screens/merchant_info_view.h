// The merchant block of a place's detail: address and telephone rows.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/base/view.h"

class ShopInfoDataSourceDelegate;

class MerchantInfoViewDataSource {
public:
    virtual ~MerchantInfoViewDataSource() = default;
    virtual std::optional<std::string> addressText() const = 0;
    virtual std::optional<std::string> telText() const = 0;
    virtual int idx() const = 0;
    virtual std::optional<std::string> shopName() const { return std::nullopt; }
    // The title row's accessory text; nothing without a title row or branches.
    virtual std::optional<std::string> titleAccessoryText() const { return std::nullopt; }
};

class MerchantInfoViewDelegate {
public:
    virtual ~MerchantInfoViewDelegate() = default;
    virtual void addressTableItemClicked(int idx) = 0;
    virtual void telTableItemClicked(int idx) = 0;
    virtual void allShopTableItemClicked() {}
    virtual void shopNameClicked() {}
};

// The merchant data of one record (a place) for the block.
class MerchantInfoViewDataSourceImp : public MerchantInfoViewDataSource {
public:
    MerchantInfoViewDataSourceImp(std::shared_ptr<ShopInfoDataSourceDelegate> result,
                                  std::optional<std::string> scope, int branchNum, int idx)
        : result_(std::move(result)), scope_(std::move(scope)), branchNum_(branchNum), idx_(idx) {}
    std::optional<std::string> addressText() const override;
    std::optional<std::string> telText() const override;
    int idx() const override { return idx_; }
    std::optional<std::string> shopName() const override;
    // "<scope><n>家<分店 or the shop's description>" with more than one branch and a scope.
    std::optional<std::string> titleAccessoryText() const override;
    void setHasTitle(bool hasTitle) { hasTitle_ = hasTitle; }
    bool hasTitle() const { return hasTitle_; }

private:
    std::shared_ptr<ShopInfoDataSourceDelegate> result_;
    std::optional<std::string> scope_;
    int branchNum_;
    int idx_;
    bool hasTitle_ = false;
};

// Its height becomes the bottom of its last row.
class MerchantInfoView : public kit::View {
public:
    static constexpr float kRowHeight = 45;
    MerchantInfoView(const kit::Rect& rect, const std::shared_ptr<MerchantInfoViewDataSource>& dataSource,
                     std::weak_ptr<MerchantInfoViewDelegate> delegate, bool showName);
    std::string className() const override { return "MerchantInfoView"; }
};
