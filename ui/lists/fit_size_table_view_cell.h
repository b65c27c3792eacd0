// A table cell whose height is that of its one content view.
#pragma once

#include <memory>

#include "kit/ui/containers/table_view_cell.h"

class FitSizeTableViewCell : public kit::TableViewCell {
public:
    using kit::TableViewCell::TableViewCell;
    std::string className() const override { return "FitSizeTableViewCell"; }

    std::shared_ptr<kit::View> addedContentView;
    void setAddedContentView(std::shared_ptr<kit::View> view) { addedContentView = std::move(view); }

    // The given width and the content view's height (0 without one).
    kit::Size sizeThatFits(kit::Size size) const override {
        return {size.width, addedContentView ? addedContentView->frame().size.height : 0};
    }
};
