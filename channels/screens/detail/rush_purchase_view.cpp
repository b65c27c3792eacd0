#include "channels/screens/detail/rush_purchase_view.h"

#include "channels/screens/channel_skin.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "ui/labels/strike_through_label.h"

namespace {

// Adds a fitted label at x, centred in the bar; returns its right edge.
float addText(kit::View& bar, const std::string& text, const kit::Font& font, kit::Color color, float x,
              bool struck = false) {
    std::shared_ptr<kit::Label> label = struck ? std::make_shared<StrikeThroughLabel>() : std::make_shared<kit::Label>();
    label->text = text;
    label->font = font;
    label->textColor = color;
    label->backgroundColor = kit::Color::clear();
    label->sizeToFit();
    const kit::Size s = label->frame().size;
    label->setFrame(kit::Rect(x, (bar.frame().size.height - s.height) / 2, s.width, s.height));
    bar.addSubview(label);
    return x + s.width;
}

}  // namespace

std::shared_ptr<RushPurchaseView> RushPurchaseView::initWithFrame(
    const kit::Rect& frame, const std::shared_ptr<RushPurchaseViewDataSource>& dataSource,
    std::weak_ptr<RushPurchaseViewDelegate> delegate) {
    auto bar = std::make_shared<RushPurchaseView>(frame);
    bar->backgroundColor = kit::Color::whiteColor();
    float x = 8;
    if (dataSource) {
        if (auto price = dataSource->currentPrice()) {
            x = addText(*bar, *price, kit::Font::boldSystem(20), channelSkinColor(&SkinConfigManage::findOrangeColor), x);
            x = addText(*bar, "元", kit::Font::system(13), channelSkinColor(&SkinConfigManage::findOrangeColor), x) + 6;
        }
        if (auto discount = dataSource->discount())
            x = addText(*bar, *discount, kit::Font::system(12), channelSkinColor(&SkinConfigManage::contentFontColor), x) + 6;
        if (auto original = dataSource->orginalPrice())
            addText(*bar, *original, kit::Font::system(12), channelSkinColor(&SkinConfigManage::contentFontColor), x, true);
    }
    auto image = Context::current().image("rushPurchaseBtnImage");
    const kit::Size size = image ? image->size() : kit::Size{90, 32};
    bar->button_ = kit::Button::create(kit::ButtonType::Custom,
                                       kit::Rect(frame.size.width - 8 - size.width, (frame.size.height - size.height) / 2,
                                                 size.width, size.height));
    bar->button_->setBackgroundImage(image);
    bar->button_->addAction(kit::ControlEventTouchUpInside, [delegate](kit::Control&) {
        if (auto d = delegate.lock()) d->rushPurchaseBtnClicked();
    });
    bar->addSubview(bar->button_);
    return bar;
}
