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
        auto row = ViewHelper::getCellClickEffectButtonWithFrame({0, y, width, kRowHeight}, [delegate](kit::Button&) {
            if (auto d = delegate.lock()) d->cellClickedWithRow(0);
        });
        row->setTitle(dataSource_->content.value_or(""));
        addSubview(row);
        y += kRowHeight;
    }
    auto button = ViewHelper::getCellClickEffectButtonWithFrame({0, y, width, kButtonHeight}, [delegate](kit::Button& b) {
        if (auto d = delegate.lock()) d->cellButtonClicked(&b);
    });
    button->setTitle("写点评");
    addSubview(button);
    y += kButtonHeight + kBottomGap;
    kit::Rect f = frame();
    f.size.height = y;
    setFrame(f);
}
