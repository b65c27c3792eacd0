// The white buy bar of a group purchase: price, "元", discount, struck-through original price and
// the buy-now button.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/base/view.h"

namespace kit {
class Button;
class Control;
class Label;
}  // namespace kit

class RushPurchaseViewDataSource {
public:
    virtual ~RushPurchaseViewDataSource() = default;
    virtual std::optional<std::string> currentPrice() = 0;
    virtual std::optional<std::string> discount() = 0;
    virtual std::optional<std::string> orginalPrice() = 0;
};

class RushPurchaseViewDelegate {
public:
    virtual ~RushPurchaseViewDelegate() = default;
    virtual void rushPurchaseBtnClicked() = 0;
};

class RushPurchaseView : public kit::View {
public:
    static constexpr float kHeight = 44;
    static std::shared_ptr<RushPurchaseView> initWithFrame(const kit::Rect& frame,
                                                           std::weak_ptr<RushPurchaseViewDataSource> dataSource,
                                                           std::weak_ptr<RushPurchaseViewDelegate> delegate);
    RushPurchaseView(const kit::Rect& frame, std::weak_ptr<RushPurchaseViewDataSource> dataSource,
                     std::weak_ptr<RushPurchaseViewDelegate> delegate);
    std::string className() const override { return "RushPurchaseView"; }

    // Builds the parts; the currency word, discount and original price are placed from the
    // price's right edge.
    void fillView();
    std::shared_ptr<kit::Label> getCurrentPriceLabel();
    std::shared_ptr<kit::Label> getYuanLabelWithOrigin(kit::Point origin);
    std::shared_ptr<kit::Label> getDiscountLabelWithOrigin(kit::Point origin);
    std::shared_ptr<kit::Label> getOriginPriceLabelWithOrigin(kit::Point origin);
    std::shared_ptr<kit::Button> getRushPurchaseButton();
    void rushPurchaseBtnClicked(kit::Control& button);

    const std::shared_ptr<kit::Button>& button() const { return button_; }
    const std::shared_ptr<kit::Label>& priceLabel() const { return priceLabel_; }
    const std::shared_ptr<kit::Label>& yuanLabel() const { return yuanLabel_; }
    const std::shared_ptr<kit::Label>& discountLabel() const { return discountLabel_; }
    const std::shared_ptr<kit::Label>& originPriceLabel() const { return originPriceLabel_; }

private:
    std::weak_ptr<RushPurchaseViewDataSource> dataSource_;
    std::weak_ptr<RushPurchaseViewDelegate> delegate_;
    std::shared_ptr<kit::Button> button_;
    std::shared_ptr<kit::Label> priceLabel_, yuanLabel_, discountLabel_, originPriceLabel_;
};
