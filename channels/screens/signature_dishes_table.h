// The recommended-dishes block of a place's detail: a title row and one row of dish names.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/base/view.h"

class SignatureDishesTableDelegate {
public:
    virtual ~SignatureDishesTableDelegate() = default;
    virtual void tableCellClickedWithRow(int row) = 0;
    // Whether the names row reacts to a tap.
    virtual bool signatureDishesContentCellCanBeClicked() = 0;
};

class SignatureDishesTable : public kit::View {
public:
    static constexpr float kTitleHeight = 45, kEmptyHeight = 5;
    // The dish names in order (the host gives "暂无推荐菜" for a place without dishes). The
    // delegate is kept weakly: a detail page keeps this block, and the block must not keep the page.
    SignatureDishesTable(const kit::Rect& frame, std::weak_ptr<SignatureDishesTableDelegate> delegate,
                         std::vector<std::string> dataSource, int poiProperty);
    std::string className() const override { return "SignatureDishesTable"; }
    const std::vector<std::string>& dataSource() const { return dataSource_; }
    float totalHeight() const { return totalHeight_; }
    const std::string& signatureDishesContent() const { return content_; }
    int poiProperty() const { return poiProperty_; }
    // Row 0 the title, row 1 the names; what a tap on it does.
    void tapRow(int row);

private:
    std::weak_ptr<SignatureDishesTableDelegate> delegate_;
    std::vector<std::string> dataSource_;
    int poiProperty_;
    std::string content_;
    float totalHeight_ = kEmptyHeight;
};
