// The list picker: a main list and, for two-level choices, the sub list of the shown main row,
// which can be grouped by initial letter with an index bar along its right edge.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/containers/section_index_view.h"
#include "kit/ui/containers/table_view.h"
#include "ui/pickers/letter_sections.h"

class CustomPickerView;

class CustomPickerViewDataSource {
public:
    virtual ~CustomPickerViewDataSource() = default;
    // 1 or 2.
    virtual int numberOfComponentsInPickerView(CustomPickerView& picker) = 0;
    virtual int getNumberOfRowsMainComponent() = 0;
    virtual std::optional<std::string> getMainTitleForRow(int row, int component) = 0;
    virtual int getDefaultSelectedForComponent(int component) = 0;
    virtual bool shouldShowAccessoryDisclosureIndicatorForRow(int row) = 0;
    // Sub lists; a source without them shows empty sub lists.
    virtual std::optional<std::string> getSubTitleWithMainIndex(int, int) { return std::nullopt; }
    virtual int getNumberOfRowsSubComponentWithMainIndex(int) { return 0; }
    // Every sub title of a main row, for grouping; empty for a row that does not exist.
    virtual std::vector<std::string> getSubArrayWithMainIndex(int) { return {}; }
};

class CustomPickerViewDelegate {
public:
    virtual ~CustomPickerViewDelegate() = default;
    virtual std::optional<float> customPickerViewWidthForComponent(CustomPickerView&, int) { return std::nullopt; }
    virtual std::optional<float> customPickerViewRowHeightForComponent(CustomPickerView&, int) { return std::nullopt; }
    virtual void customPickerViewSelectMainIndex(CustomPickerView&, int) {}
    virtual void customPickerViewSelectSubIndexWithMainIndex(CustomPickerView&, int /*sub*/, int /*main*/) {}
    // The title, or grouped item, of the sub row just tapped.
    virtual void customPickerViewDidSelectedTableCell(CustomPickerView&, const std::string&) {}
    virtual void needScrollEvent(kit::ScrollView&) {}
    virtual bool textShouldAlignmentCenter() { return false; }
    // The main row whose sub list is grouped by letter; -1 for none.
    virtual int mainIndexOfNeedGroupedSubTable() { return -1; }
    // An entry shown alone above the letter groups.
    virtual std::optional<std::string> addUngroupedItemOnGroupedSubTableTop() { return std::nullopt; }
};

class CustomPickerView : public kit::View {
public:
    static constexpr float kDefaultRowHeight = 45;
    static constexpr float kMainWidthShare = 0.465625f;  // 149 of 320
    static constexpr float kSectionHeaderHeight = 17;
    static constexpr unsigned kSectionHeaderColor = 0xE1E1E1;

    explicit CustomPickerView(const kit::Rect& frame = kit::Rect());
    ~CustomPickerView() override;
    std::string className() const override { return "CustomPickerView"; }

    std::weak_ptr<CustomPickerViewDataSource> dataSource;
    std::weak_ptr<CustomPickerViewDelegate> delegate;

    void reloadAllComponents();
    void reloadComponent(int component);
    // The committed and shown row of a component; ignored for a component the picker lacks.
    // Nothing is redrawn until the next reload.
    void selectRow(int row, int component, bool animated);
    // Chooses a row as a tap does, without the tapped-cell report.
    void didSelectRow(int row, kit::TableView& tableView);

    void setSubViewContentInSet(kit::EdgeInsets insets);
    kit::EdgeInsets subViewContentInSet() const { return subViewContentInSet_; }
    void setMainViewBackgroundColor(const kit::Color& color);
    void setMainTableViewSeparatorColor(const kit::Color& color);
    void setTableLayerBorderColor(const kit::Color& color, float width);
    void setShouldShowLeftImage(bool show) { shouldShowLeftImage_ = show; }
    void setCustomPickerViewMode(int mode) { customPickerViewMode_ = mode; }
    void setAutoScrollToDisplayWholeCell(bool on) { autoScrollToDisplayWholeCell_ = on; }
    void setAutoResize(bool on) { autoResize_ = on; }
    void setMaxHeight(float height) { maxHeight_ = height; }

    int numberOfComponents() const { return numberOfComponents_; }
    int indexViewClickNum = 0;
    void setIndexViewClickNum(int n) { indexViewClickNum = n; }
    void setInternalSubIndex(int row) { internalSubIndex_ = row; internalSubSection_ = -1; }
    void setDefaultSubSelectIndex(int row) { defaultSubSelectIndex_ = row; }

    // For owners and tests: the rows and the parts.
    int defaultMainSelectIndex() const { return defaultMainSelectIndex_; }
    int defaultSubSelectIndex() const { return defaultSubSelectIndex_; }
    int internalMainIndex() const { return internalMainIndex_; }
    int internalSubIndex() const { return internalSubIndex_; }
    bool isGrouped() const { return shouldShowGroupedTable_; }
    const LetterSections& sections() const { return sections_; }
    const std::shared_ptr<kit::TableView>& mainTableView() const { return mainTable_; }
    const std::shared_ptr<kit::TableView>& subTableView() const { return subTable_; }
    const std::shared_ptr<kit::SectionIndexView>& indexView() const { return indexView_; }

private:
    class TableAdapter;
    friend class TableAdapter;

    void initMember();
    int component(const kit::TableView& table) const { return &table == mainTable_.get() ? 0 : 1; }
    void decideGrouping();
    int rowCount(int component) const;
    float rowHeight(int component) const;
    void autoResizeAndLayout();
    void bringRowIntoView(kit::TableView& table, int row);
    void showIndexBar();
    void indexPicked(const std::string& letter);
    std::shared_ptr<kit::TableViewCell> cellFor(int component, kit::IndexPath path);
    std::shared_ptr<kit::View> headerFor(int section);
    void tapped(int component, kit::IndexPath path, bool reportCell);
    void scrollEnded(kit::TableView& table);

    std::shared_ptr<kit::TableView> mainTable_, subTable_;
    std::shared_ptr<TableAdapter> mainAdapter_, subAdapter_;
    std::shared_ptr<kit::SectionIndexView> indexView_;
    int numberOfComponents_ = 0;
    int defaultMainSelectIndex_ = 0, defaultSubSelectIndex_ = 0;
    int internalMainIndex_ = -1, internalSubIndex_ = -1;
    // The letter section of the shown sub row in a grouped list (rows count within sections).
    int internalSubSection_ = -1;
    bool shouldShowLeftImage_ = false;
    bool shouldShowGroupedTable_ = false;
    std::array<float, 2> rowHeights_{kDefaultRowHeight, kDefaultRowHeight};
    float maxHeight_ = 0;
    LetterSections sections_;
    bool autoResize_ = false;
    bool autoScrollToDisplayWholeCell_ = false;
    int customPickerViewMode_ = 0;
    kit::EdgeInsets subViewContentInSet_;
};
