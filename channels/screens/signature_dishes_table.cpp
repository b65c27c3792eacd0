#include "channels/screens/signature_dishes_table.h"

#include <algorithm>

#include "channels/screens/channel_skin.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "ui/base/view_helper.h"

SignatureDishesTable::SignatureDishesTable(const kit::Rect& frame, std::weak_ptr<SignatureDishesTableDelegate> delegate,
                                           std::vector<std::string> dataSource, int poiProperty)
    : kit::View(frame), delegate_(std::move(delegate)), dataSource_(std::move(dataSource)), poiProperty_(poiProperty) {
    clipsToBounds = true;
    for (const auto& name : dataSource_) content_ += (content_.empty() ? "" : " ") + name;
    Context& context = Context::current();
    const float width = frame.size.width, screenWidth = context.screenWidth();
    if (!content_.empty()) {
        auto names = std::make_shared<kit::Label>();
        names->text = content_;
        names->font = kit::Font::system(13);
        names->numberOfLines = 0;
        names->lineBreakMode = kit::LineBreakMode::WordWrap;
        const float h = std::min(names->sizeThatFits({screenWidth - 16, 6000}).height, 6000.f);
        totalHeight_ = kTitleHeight + h + 16;

        auto title = std::make_shared<kit::View>(kit::Rect(0, 0, width, kTitleHeight));
        title->backgroundColor = kit::Color::whiteColor();
        std::weak_ptr<SignatureDishesTableDelegate> weak = delegate_;
        auto* self = this;  // the rows live inside this block
        title->addSubview(ViewHelper::getCellClickEffectButtonWithFrame(kit::Rect(0, 0, width, kTitleHeight),
                                                                        [self](kit::Button&) { self->tapRow(0); }));
        auto heading = std::make_shared<kit::Label>(kit::Rect(8, 10, 100, 25));
        heading->text = context.text("recommendFood");
        heading->font = kit::Font::boldSystem(15);
        heading->textColor = channelSkinColor(&SkinConfigManage::titleFontColor);
        title->addSubview(heading);
        auto owner = std::make_shared<kit::Label>(kit::Rect(screenWidth - 100, 10, 100, 25));
        owner->text = context.text("IAmShopkeeper");
        owner->font = kit::Font::system(13);
        owner->textColor = kit::Color{1, 0.5f, 0, 1};
        owner->backgroundColor = kit::Color::clear();
        title->addSubview(owner);
        if (auto chevron = context.image("rightChevronImage")) {
            const kit::Size s = chevron->size();
            auto view = std::make_shared<kit::ImageView>(kit::Rect(width - 8 - s.width, (kTitleHeight - s.height) / 2, s.width, s.height));
            view->image = chevron;
            title->addSubview(view);
        }
        title->addSubview(ViewHelper::getImageViewWithName("lineImage", kit::Rect(0, 44, width, 1)));
        addSubview(title);

        auto row = std::make_shared<kit::View>(kit::Rect(0, kTitleHeight, width, h + 16));
        row->backgroundColor = kit::Color::whiteColor();
        row->addSubview(ViewHelper::getCellClickEffectButtonWithFrame(kit::Rect(0, 0, width, h + 16),
                                                                      [self](kit::Button&) { self->tapRow(1); }));
        names->setFrame(kit::Rect(8, 8, width - 25, h));
        names->textColor = channelSkinColor(&SkinConfigManage::contentFontColor);
        row->addSubview(names);
        addSubview(row);
    }
    kit::Rect f = this->frame();
    f.size.height = totalHeight_;
    setFrame(f);
}

void SignatureDishesTable::tapRow(int row) {
    auto delegate = delegate_.lock();
    if (!delegate) return;
    if (row == 1 && !delegate->signatureDishesContentCellCanBeClicked()) return;
    delegate->tableCellClickedWithRow(row);
}
