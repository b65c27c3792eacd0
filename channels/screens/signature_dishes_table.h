// The dishes block of a place's detail: the add-menu row, then the dish rows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "channels/screens/detail_rows_table.h"

class SignatureDishesTableDelegate {
public:
    virtual ~SignatureDishesTableDelegate() = default;
    virtual void tableCellClickedWithRow(int row) = 0;
    // Whether the dish rows react to a tap.
    virtual bool signatureDishesContentCellCanBeClicked() = 0;
};

// Its height is always its full height.
class SignatureDishesTable : public DetailRowsTable {
public:
    static constexpr float kHeaderHeight = 45, kRowHeight = 45;
    SignatureDishesTable(const kit::Rect& frame, std::weak_ptr<SignatureDishesTableDelegate> delegate,
                         std::vector<std::string> dataSource, int poiProperty);
    std::string className() const override { return "SignatureDishesTable"; }
    const std::vector<std::string>& dataSource() const { return dataSource_; }

private:
    std::weak_ptr<SignatureDishesTableDelegate> delegate_;
    std::vector<std::string> dataSource_;
    int poiProperty_;
};
