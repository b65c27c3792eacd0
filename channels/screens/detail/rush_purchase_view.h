// The white buy bar of a group purchase: price, "元", discount, struck-through original price and
// the buy button.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/ui/base/view.h"

namespace kit {
class Button;
}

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
                                                           const std::shared_ptr<RushPurchaseViewDataSource>& dataSource,
                                                           std::weak_ptr<RushPurchaseViewDelegate> delegate);
    explicit RushPurchaseView(const kit::Rect& frame) : kit::View(frame) {}
    std::string className() const override { return "RushPurchaseView"; }
    const std::shared_ptr<kit::Button>& button() const { return button_; }

private:
    std::shared_ptr<kit::Button> button_;
};
