// The single-choice popup of the hotel forms: a title bar over a list of choices, each with an
// optional red note, the checked one marked; a tap checks, reports and closes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/base/view.h"
#include "kit/ui/containers/table_view.h"
#include "ui/masks/mask_view.h"

class TableCellViewDataSource;
namespace kit {
class Image;
}

class RadioViewDataSource {
public:
    virtual ~RadioViewDataSource() = default;
    // Nothing for a negative position or one past the end.
    virtual std::optional<std::string> checkItemText(int position) const = 0;
    virtual std::optional<std::string> checkItemAccessoryText(int position) const = 0;
    // Nothing while no choice is checked.
    virtual std::optional<std::string> checkedItemText() const = 0;
    virtual const std::string& title() const = 0;
    virtual void setTitle(std::string title) = 0;
    virtual unsigned checkItemCount() const = 0;
    virtual int checkedItemIndex() const = 0;
    virtual void setCheckedItemIndex(int index) = 0;
};

// The list a form keeps, so the choice outlives the popup.
class RadioViewDataSourceImp : public RadioViewDataSource {
public:
    // A missing text adds nothing; a missing note is kept as an empty one.
    void addCheckItemText(const std::optional<std::string>& text, const std::optional<std::string>& accessoryText);
    // The checked position stays: owners set it again.
    void clearAllItem();

    std::optional<std::string> checkItemText(int position) const override;
    std::optional<std::string> checkItemAccessoryText(int position) const override;
    std::optional<std::string> checkedItemText() const override { return checkItemText(checkedItemIndex_); }
    const std::string& title() const override { return title_; }
    void setTitle(std::string title) override { title_ = std::move(title); }
    unsigned checkItemCount() const override { return static_cast<unsigned>(itemTextArray.size()); }
    int checkedItemIndex() const override { return checkedItemIndex_; }
    void setCheckedItemIndex(int index) override { checkedItemIndex_ = index; }

    std::vector<std::string> itemTextArray;
    std::vector<std::string> accessoryTextArray;

private:
    std::string title_;
    int checkedItemIndex_ = -1;
};

class RadioView;

class RadioViewDelegate {
public:
    virtual ~RadioViewDelegate() = default;
    virtual void RadioViewItemClicked(RadioView& radioView, unsigned itemClicked, bool itemChanged) = 0;
};

class RadioView : public kit::View, public kit::TableViewDelegate, public CloseSender {
public:
    static constexpr float kTitleHeight = 50;
    static constexpr float kRowHeight = 55;

    static std::shared_ptr<RadioView> initWithDataSource(std::shared_ptr<RadioViewDataSource> dataSource,
                                                         std::weak_ptr<RadioViewDelegate> delegate);
    std::string className() const override { return "RadioView"; }

    // min(n x 55, screen height - 100).
    static float getCheckItemTableHeightWithItemCount(unsigned count);
    // Rows rebuilt from the list; the popup keeps the size it was made with.
    void reloadData();
    void closeRadioView();
    void cancelCrossBtnClicked();

    void setCloseListener(std::weak_ptr<CloseListener> listener) override { closeListener = std::move(listener); }
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath) override { return kRowHeight; }
    std::optional<float> heightForHeader(kit::TableView&, int) override { return 0.1f; }
    std::optional<float> heightForFooter(kit::TableView&, int) override { return 0.1f; }
    std::shared_ptr<kit::View> viewForHeader(kit::TableView&, int) override;
    std::shared_ptr<kit::View> viewForFooter(kit::TableView&, int) override;

    // Not owned: the form keeps the list.
    std::weak_ptr<RadioViewDataSource> radioViewDataSource;
    std::weak_ptr<RadioViewDelegate> radioViewDelegate;
    std::weak_ptr<CloseListener> closeListener;
    std::shared_ptr<kit::TableView> tableView;
    std::shared_ptr<TableCellViewDataSource> tableViewDataSource;
    std::shared_ptr<kit::Image> checkedImage, uncheckedImage;

private:
    void addTitleWithDataSource(const RadioViewDataSource& dataSource);
    void addCheckItemsTableWithDataSource(float height);
    void addRadioCells(const RadioViewDataSource& dataSource);
    void setMark(int row, bool checked);
};
