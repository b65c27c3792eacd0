#include "account/screens/ruza_radu_table.h"

#include "ui/base/view_helper.h"

RuzaRaduTable::RuzaRaduTable(const kit::Rect& frame, std::weak_ptr<RuzaRaduTableDelegate> delegate,
                             std::shared_ptr<RuzaRadu> dataSource, int ruzaRaduMode, int poiProperty)
    : kit::View(frame), delegate_(std::move(delegate)), dataSource_(std::move(dataSource)),
      ruzaRaduMode_(ruzaRaduMode), poiProperty_(poiProperty) {
    reloadDataAndResetHeight();
}

void RuzaRaduTable::reloadDataAndResetHeight() {
    while (!subviews().empty()) subviews().back()->removeFromSuperview();
    float width = frame().size.width, y = 0;
    std::weak_ptr<RuzaRaduTableDelegate> delegate = delegate_;
    if (dataSource_) {
        auto row = ViewHelper::getCellClickEffectTextRow({0, y, width, kRowHeight}, dataSource_->content.value_or(""),
                                                         [delegate](kit::Button&) {
                                                             if (auto d = delegate.lock()) d->cellClickedWithRow(0);
                                                         });
        addSubview(row);
        y += kRowHeight;
    }
    auto button = ViewHelper::getCellClickEffectTextRow({0, y, width, kButtonHeight}, "写点评", [delegate](kit::Button& b) {
        if (auto d = delegate.lock()) d->cellButtonClicked(&b);
    });
    addSubview(button);
    y += kButtonHeight + kBottomGap;
    kit::Rect f = frame();
    f.size.height = y;
    setFrame(f);
}
