#include "channels/screens/signature_dishes_table.h"

SignatureDishesTable::SignatureDishesTable(const kit::Rect& frame, std::weak_ptr<SignatureDishesTableDelegate> delegate,
                                           std::vector<std::string> dataSource, int poiProperty)
    : DetailRowsTable(frame), delegate_(std::move(delegate)), dataSource_(std::move(dataSource)),
      poiProperty_(poiProperty) {
    std::weak_ptr<SignatureDishesTableDelegate> weak = delegate_;
    std::vector<Row> rows{{"添加菜单信息", kRowHeight, [weak] {
                               if (auto d = weak.lock()) d->tableCellClickedWithRow(0);
                           }}};
    for (size_t n = 0; n < dataSource_.size(); ++n) {
        int row = static_cast<int>(n) + 1;
        rows.push_back({dataSource_[n], kRowHeight, [weak, row] {
                            auto d = weak.lock();
                            if (d && d->signatureDishesContentCellCanBeClicked()) d->tableCellClickedWithRow(row);
                        }});
    }
    layoutRows(kHeaderHeight, "推荐菜", rows);
    kit::Rect f = this->frame();
    f.size.height = totalHeight();
    setFrame(f);
}
