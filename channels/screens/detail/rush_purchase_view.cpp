#include "channels/screens/detail/rush_purchase_view.h"

#include "channels/screens/channel_skin.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "ui/labels/strike_through_label.h"

namespace {

std::shared_ptr<kit::Label> fitted(std::shared_ptr<kit::Label> label, const std::string& text, const kit::Font& font,
                                   kit::Color color, kit::Point origin) {
    label->text = text;
    label->font = font;
    label->textColor = color;
    label->backgroundColor = kit::Color::clear();
    label->sizeToFit();
    kit::Rect frame = label->frame();
    frame.origin = origin;
    label->setFrame(frame);
    return label;
}

}  // namespace

std::shared_ptr<RushPurchaseView> RushPurchaseView::initWithFrame(const kit::Rect& frame,
                                                                  std::weak_ptr<RushPurchaseViewDataSource> dataSource,
                                                                  std::weak_ptr<RushPurchaseViewDelegate> delegate) {
    auto bar = std::make_shared<RushPurchaseView>(frame, std::move(dataSource), std::move(delegate));
    bar->fillView();
    return bar;
}

RushPurchaseView::RushPurchaseView(const kit::Rect& frame, std::weak_ptr<RushPurchaseViewDataSource> dataSource,
                                   std::weak_ptr<RushPurchaseViewDelegate> delegate)
    : kit::View(frame), dataSource_(std::move(dataSource)), delegate_(std::move(delegate)) {}

void RushPurchaseView::fillView() {
    backgroundColor = kit::Color::whiteColor();
    userInteractionEnabled = true;
    priceLabel_ = getCurrentPriceLabel();
    addSubview(priceLabel_);
    const kit::Rect price = priceLabel_->frame();
    const float r = price.maxX(), t = price.minY(), b = price.maxY();
    discountLabel_ = getDiscountLabelWithOrigin({r + 22, t + 4});
    addSubview(discountLabel_);
    yuanLabel_ = getYuanLabelWithOrigin({r, b});
    addSubview(yuanLabel_);
    originPriceLabel_ = getOriginPriceLabelWithOrigin({r + 22, b});
    addSubview(originPriceLabel_);
    button_ = getRushPurchaseButton();
    addSubview(button_);
}

std::shared_ptr<kit::Label> RushPurchaseView::getCurrentPriceLabel() {
    auto source = dataSource_.lock();
    auto label = fitted(std::make_shared<kit::Label>(), source ? source->currentPrice().value_or("") : "",
                        kit::Font::boldSystem(30), channelSkinColor(&SkinConfigManage::findOrangeColor), {8, 0});
    kit::Rect frame = label->frame();
    frame.origin.y = (this->frame().size.height - frame.size.height) / 2;
    label->setFrame(frame);
    return label;
}

// The parts below the price's top sit with their bottom 4 points above the price's bottom.
std::shared_ptr<kit::Label> RushPurchaseView::getYuanLabelWithOrigin(kit::Point origin) {
    auto label = fitted(std::make_shared<kit::Label>(), "元", kit::Font::system(13),
                        channelSkinColor(&SkinConfigManage::contentFontColor), origin);
    kit::Rect frame = label->frame();
    frame.origin.y = origin.y - frame.size.height - 4;
    label->setFrame(frame);
    return label;
}

std::shared_ptr<kit::Label> RushPurchaseView::getDiscountLabelWithOrigin(kit::Point origin) {
    auto source = dataSource_.lock();
    return fitted(std::make_shared<kit::Label>(), source ? source->discount().value_or("") : "", kit::Font::system(12),
                  channelSkinColor(&SkinConfigManage::contentFontColor), origin);
}

std::shared_ptr<kit::Label> RushPurchaseView::getOriginPriceLabelWithOrigin(kit::Point origin) {
    auto source = dataSource_.lock();
    auto label = fitted(std::make_shared<StrikeThroughLabel>(), source ? source->orginalPrice().value_or("") : "",
                        kit::Font::system(12), channelSkinColor(&SkinConfigManage::contentFontColor), origin);
    kit::Rect frame = label->frame();
    frame.origin.y = origin.y - frame.size.height - 4;
    label->setFrame(frame);
    return label;
}

std::shared_ptr<kit::Button> RushPurchaseView::getRushPurchaseButton() {
    auto image = Context::current().image("rushPurchaseBtnImage");
    const kit::Size size = image ? image->size() : kit::Size{};
    auto button = kit::Button::create(kit::ButtonType::Custom,
                                      kit::Rect(frame().size.width - 8 - size.width, 0, size.width, size.height));
    button->setImage(image);
    std::weak_ptr<RushPurchaseView> weak = std::static_pointer_cast<RushPurchaseView>(shared_from_this());
    button->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control& sender) {
        if (auto bar = weak.lock()) bar->rushPurchaseBtnClicked(sender);
    });
    return button;
}

void RushPurchaseView::rushPurchaseBtnClicked(kit::Control&) {
    if (auto delegate = delegate_.lock()) delegate->rushPurchaseBtnClicked();
}
