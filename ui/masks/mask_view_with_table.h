// A mask whose panel is a titled, cancellable list of choices with a check mark on the current
// one; subclasses give the title and fill the cells.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/base/value.h"
#include "kit/ui/containers/table_view.h"
#include "ui/masks/mask_view.h"

class TableCellViewDataSource;

namespace kit {
class Label;
class ImageView;
}  // namespace kit

// Every operation is optional: a delegate answers only what it cares about.
class MaskViewWithTableDelegate {
public:
    virtual ~MaskViewWithTableDelegate() = default;
    virtual void maskTableCellClicked(int /*row*/) {}
    virtual void leftButtonClicked() {}
    // Declared for delegates that share it with other panels; the mask never sends it.
    virtual void rightButtonClicked() {}
};

class MaskViewWithTable : public MaskView, public kit::TableViewDelegate {
public:
    static constexpr float kRowHeight = 44;

    // Builds the panel of a T (this class or a subclass) after T is fully made, so that T's
    // hooks run on a finished object; shows and hides by sliding (types 1 and 1).
    template <class T = MaskViewWithTable>
    static std::shared_ptr<T> initWithDelegate(std::weak_ptr<MaskViewWithTableDelegate> delegate,
                                               std::vector<kit::Value> dataSource,
                                               int selectedIndex) {
        auto mask = std::make_shared<T>();
        mask->setUpWithDelegate(std::move(delegate), std::move(dataSource), selectedIndex);
        return mask;
    }
    MaskViewWithTable() = default;
    std::string className() const override { return "MaskViewWithTable"; }

    // Hooks: the title, and the content of a fresh cell of item indexPath.row. They may read
    // only currentTableDataSource and currentSelectedIndex.
    virtual std::string getTitleString();
    virtual void setContentForCell(kit::TableViewCell& cell, kit::IndexPath indexPath);

    // Builders of the panel.
    virtual std::shared_ptr<kit::View> getContentView();
    virtual void addCancelButtonToContentView(kit::View& view);
    // The bottom y of the title.
    virtual float addTitleLabelToContentView(kit::View& view);
    // The height of the whole panel.
    virtual float addTableViewToContentView(kit::View& view, float y);
    virtual void p_createTableDataSource();
    virtual void addSelectedImageToCell(kit::TableViewCell& cell);

    void cancelButtonClicked();
    // Escape is the panel's cancel button.
    bool dismissByEscape() override {
        if (!isShowing()) return false;
        cancelButtonClicked();
        return true;
    }
    void didSelectRow(kit::TableView& tableView, kit::IndexPath indexPath) override;

    const std::vector<kit::Value>& currentTableDataSource() const { return currentTableDataSource_; }
    int currentSelectedIndex() const { return currentSelectedIndex_; }
    const std::shared_ptr<kit::TableView>& currentTableView() const { return currentTableView_; }
    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<kit::ImageView>& selectedImageView() const { return selectedImageView_; }
    // The ready-made cell of a row, or null.
    std::shared_ptr<kit::TableViewCell> cellAtRow(int row) const;

protected:
    void setUpWithDelegate(std::weak_ptr<MaskViewWithTableDelegate> delegate,
                           std::vector<kit::Value> dataSource, int selectedIndex);

private:
    std::vector<kit::Value> currentTableDataSource_;
    std::weak_ptr<MaskViewWithTableDelegate> currentDelegate_;
    int currentSelectedIndex_ = -1;
    std::shared_ptr<kit::TableView> currentTableView_;
    std::shared_ptr<kit::Label> titleLabel_;
    // Holds one ready-made cell per item and serves them to the table.
    std::shared_ptr<TableCellViewDataSource> cellStore_;
    std::shared_ptr<kit::ImageView> selectedImageView_;
};
