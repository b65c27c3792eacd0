// The content of the route search screen: the start and end fields with the swap button, the
// first frequent place, the recent routes and the bottom bar. It keeps no places of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/containers/table_view.h"
#include "kit/ui/controls/text_field.h"
#include "ui/buttons/buttons_view.h"

class ShadowView;
class HistoryLineObject;
class PopularPlaceObject;
namespace kit {
class ImageView;
class ScrollView;
}  // namespace kit

// As a ButtonsViewDelegate it also receives the bottom bar's taps, because the view hands its own
// delegate to the bar.
class TrafficSearchViewDelegate : public ButtonsViewDelegate {
public:
    // Paths from the frequent-place table, already deselected.
    virtual void didSelectPopularPlaceTableCellWithIndex(kit::IndexPath path) = 0;
    virtual void didSelectHistoryTableCellWithIndex(kit::IndexPath path) = 0;
    // Once this returns, the view reads both texts back from the data source.
    virtual void swapButtonClicked() = 0;
    // 0 the start field, 1 the end field.
    virtual void textFieldBeginEdtingWithTag(int tag) = 0;
};

// Read while the view is built and on each refresh; the view holds it weakly, so its owner must
// keep it alive.
class TrafficSearchViewDataSource {
public:
    virtual ~TrafficSearchViewDataSource() = default;
    virtual std::shared_ptr<kit::TableViewDataSource> getPopularPlaceTableDataSource() = 0;
    // Its row count in section 0 decides whether the recent-routes table exists at all.
    virtual std::shared_ptr<kit::TableViewDataSource> getHistoryLineTableDataSource() = 0;
    virtual std::shared_ptr<PopularPlaceObject> getPopularPlaceObjectWithIndex(size_t index) = 0;
    virtual std::shared_ptr<HistoryLineObject> getHistoryLineObjectWithIndex(size_t index) = 0;
    // The returned text also sets the field's colour, which changes when it matches the
    // my-position text.
    virtual std::string getStartText() = 0;
    virtual std::string getEndText() = 0;
    // Read once, when the bottom bar is built.
    virtual std::vector<std::shared_ptr<ButtonProperty>> bottomButtonPropertyArray() = 0;
    virtual void swapStartEndPlace() = 0;
};

// One object is the delegate of both fields and both tables, and it calls shared_from_this, so it
// must live in a shared_ptr, as initWithFrame makes it.
class TrafficSearchView : public kit::View, public kit::TextFieldDelegate, public kit::TableViewDelegate {
public:
    // Each field takes half of this, 42 points.
    static constexpr float kPanelHeight = 84;
    // Row height of both tables, also returned by heightForRow.
    static constexpr float kRowHeight = 45;
    // Caps the recent-routes table at 11 rows.
    static constexpr float kMaxHistoryTableHeight = 495;
    static constexpr float kBottomBarHeight = 45;

    // Builds the bottom bar, the panel and the scroll area (two-phase: the parts need the view's
    // own pointer as their delegate).
    static std::shared_ptr<TrafficSearchView> initWithFrame(const kit::Rect& frame,
                                                            std::weak_ptr<TrafficSearchViewDataSource> dataSource,
                                                            std::weak_ptr<TrafficSearchViewDelegate> delegate);
    // Makes a bare view with no parts; the setters and reloads need the parts that initWithFrame
    // builds.
    explicit TrafficSearchView(const kit::Rect& frame) : kit::View(frame) {}
    std::string className() const override { return "TrafficSearchView"; }

    // Unlike a plain setText on the field, this also recolours it.
    void setStartText(const std::string& text);
    void setEndText(const std::string& text);
    void updateStartEndText();
    // Call after the recent routes change: it builds, resizes or removes the table, then resizes
    // the scroll content.
    void reloadHistoryLineView();
    // Row in section 0 of the frequent-place table.
    void reloadPopularPlaceTableCellWithRow(size_t row);

    // Both are weak, so the view keeps neither alive.
    std::weak_ptr<TrafficSearchViewDelegate> delegate;
    std::weak_ptr<TrafficSearchViewDataSource> dataSource;

    // kit::TextFieldDelegate: the fields never take the keyboard.
    std::optional<bool> shouldBeginEditing(kit::TextField& field) override;
    // kit::TableViewDelegate
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath) override { return kRowHeight; }
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;

    // Target of the swap button on touch up inside.
    void swapButtonClicked();
    // Target of both fields' editing-changed event.
    void textFieldDidChange(kit::Control& field);
    void setTextFieldColor(kit::TextField& field);

    const std::shared_ptr<kit::TextField>& startTextField() const { return startTextField_; }
    const std::shared_ptr<kit::TextField>& endTextField() const { return endTextField_; }
    const std::shared_ptr<kit::Button>& swapButton() const { return swapButton_; }
    const std::shared_ptr<kit::TableView>& popularPlaceTable() const { return popularPlaceTable_; }
    // Empty while there are no recent routes.
    const std::shared_ptr<kit::TableView>& historyLineTable() const { return historyLineTable_; }
    const std::shared_ptr<kit::ImageView>& borderViewForHistoryLineTable() const {
        return borderViewForHistoryLineTable_;
    }
    const std::shared_ptr<kit::ScrollView>& bgScrollView() const { return bgScrollView_; }
    const std::shared_ptr<ButtonsView>& buttonsView() const { return buttonsView_; }

private:
    void addBottomButtonsView();
    void addSearchTextBackgroundView();
    void addSwapButton();
    void addStartTextField();
    void addEndTextField();
    void addBgScrollView();
    void addPopularPlaceTable();
    // Decides by the recent routes' row count whether to build, resize or remove their table.
    void addHistoryLineTableIfNeededElseResizeView();
    void resizeBgScrollContentSize();
    std::shared_ptr<kit::TextField> getTextFieldObjectWithPlaceholder(const std::string& placeholder,
                                                                      const std::string& leftImageName);
    std::shared_ptr<kit::TableView> getTableViewWithRect(const kit::Rect& rect,
                                                         const std::shared_ptr<kit::TableViewDataSource>& source);

    // Holds the swap button, both fields and the dividers.
    std::shared_ptr<ShadowView> searchTextBackgroundView_;
    std::shared_ptr<kit::Button> swapButton_;
    std::shared_ptr<kit::TextField> startTextField_, endTextField_;
    // Holds the two bordered tables.
    std::shared_ptr<kit::ScrollView> bgScrollView_;
    std::shared_ptr<kit::TableView> popularPlaceTable_, historyLineTable_;
    // These border views, not the tables, are the scroll view's subviews.
    std::shared_ptr<kit::ImageView> borderViewForPopularPlaceTable_, borderViewForHistoryLineTable_;
    std::shared_ptr<ButtonsView> buttonsView_;
};
