// The review block of a place's detail (header row, the featured review, the write button) and
// the write bar under the all-reviews list.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "account/records/ruza_radu.h"
#include "kit/ui/base/view.h"

namespace kit {
class Button;
class TableView;
}  // namespace kit

class RuzaRaduTableDelegate {
public:
    virtual ~RuzaRaduTableDelegate() = default;
    virtual void cellClickedWithRow(int row) = 0;
    virtual void cellButtonClicked(kit::Button* button) = 0;
};

class RuzaRaduTable : public kit::View {
public:
    static constexpr float kHeaderHeight = 45, kButtonHeight = 36, kBottomGap = 12, kButtonGapWithoutRows = 5;

    RuzaRaduTable(const kit::Rect& frame, std::weak_ptr<RuzaRaduTableDelegate> delegate,
                  std::shared_ptr<RuzaRaduViewDataSource> dataSource, int ruzaRaduMode, int poiProperty);
    ~RuzaRaduTable() override;
    std::string className() const override { return "RuzaRaduTable"; }

    void setDataSource(std::shared_ptr<RuzaRaduViewDataSource> dataSource) { dataSource_ = std::move(dataSource); }
    void setPoiProperty(int property) { poiProperty_ = property; }
    int poiProperty() const { return poiProperty_; }
    // Forgets the row heights and builds the block again.
    void reloadDataAndResetHeight();
    // The bottom of the write button + 12; a block of reviews without a button measures its
    // table + 12; an empty block 0.
    float totalHeight() const { return totalHeight_; }
    const std::vector<float>& cellHeightArray() const { return cellHeightArray_; }

    std::shared_ptr<kit::TableView> tableView;
    std::shared_ptr<kit::Button> ruzaRaduButton;
    int ruzaRaduMode;

private:
    class Rows;
    void addAllSubView();
    float calculateTableHeight();
    // "newFeeling" once the place carries the review of whoever uses the device now.
    std::string buttonTitle() const;

    std::weak_ptr<RuzaRaduTableDelegate> delegate_;
    std::shared_ptr<RuzaRaduViewDataSource> dataSource_;
    int poiProperty_;
    float totalHeight_ = 0;
    std::vector<float> cellHeightArray_;
    std::shared_ptr<Rows> rows_;
};

// A white bar with one wide button: write a review, or change one's own.
class RuzaRaduTextView : public kit::View {
public:
    static constexpr float kHeight = 45;

    RuzaRaduTextView(std::function<void()> action, const std::string& editButtonTitle, float yValue);
    std::string className() const override { return "RuzaRaduTextView"; }

    void setEditButtonTitle(const std::string& title);
    // Records whether the user is changing a review or writing one, then runs the action.
    void editButtonClicked();

    std::shared_ptr<kit::Button> editButton;

private:
    std::function<void()> action_;
};
