// The content of an address input screen: the three shortcut buttons (my position, a bookmark,
// a point on the map) over the list of route-address history words or, while typing, of
// suggestions.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/base/geometry.h"
#include "kit/ui/containers/alert_view.h"
#include "kit/ui/containers/table_view.h"
#include "kit/ui/base/view.h"
#include "ui/buttons/buttons_view.h"

namespace kit {
class Control;
class TextField;
}  // namespace kit

class AddrInputViewDelegate : public ButtonsViewDelegate {
public:
    // A row was chosen: its word, the stored address and point (zero when none is known).
    virtual void selectCellWithText(const std::string& text, const std::optional<std::string>& address,
                                    kit::Point location) = 0;
};

class AddrInputView : public kit::View,
                      public kit::TableViewDataSource,
                      public kit::TableViewDelegate,
                      public kit::AlertViewDelegate {
public:
    using WordList = std::vector<std::string>;
    static constexpr float kButtonsHeight = 45, kRowHeight = 45, kAddressRowHeight = 60;

    static std::shared_ptr<AddrInputView> initWithFrame(const kit::Rect& frame, int cityId,
                                                        std::weak_ptr<AddrInputViewDelegate> delegate);
    explicit AddrInputView(const kit::Rect& frame) : kit::View(frame) {}
    std::string className() const override { return "AddrInputView"; }

    // Chooses the list for the field's text (history when empty, else suggestions) and reloads.
    void setBaseTableDataSourceWithTextField(kit::TextField* field);
    void reloadBaseTableDataSource();
    void selectBaseTableViewRowAtIndexPath(kit::IndexPath path);
    // Writes the row's word into the field and shows the suggestions for it.
    void inputButtonClicked(kit::Control& button);
    bool isHistoryWordWithRow(int row) const;
    bool isCellWithAddress(int row) const;
    // The word, address and point of a row; false for a row outside the list.
    bool getClickedWordWithWordDataSource(int row, std::string& word, std::optional<std::string>& address,
                                          kit::Point& location) const;

    int numberOfSections(kit::TableView&) override { return 1; }
    int numberOfRows(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView&, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath path) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    void scrollViewDidScroll(kit::ScrollView&) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;

    int cityId = 0;
    std::weak_ptr<kit::TextField> textField;
    std::weak_ptr<AddrInputViewDelegate> delegate;
    std::shared_ptr<kit::TableView> baseTableView;
    // The list shown: the route-address history list itself, or suggestWord.
    std::shared_ptr<WordList> baseTableViewDataSource;
    std::shared_ptr<WordList> suggestWord = std::make_shared<WordList>();
    std::shared_ptr<kit::AlertView> deleteTrafficHistoryAlert;
    const std::shared_ptr<ButtonsView>& buttonsView() const { return buttonsView_; }

private:
    bool showsHistory() const;
    void addButtonsView();
    std::shared_ptr<AddrInputView> self() { return std::static_pointer_cast<AddrInputView>(shared_from_this()); }

    std::shared_ptr<ButtonsView> buttonsView_;
    // What the lookup that filled suggestWord gave: its history count and the points of its
    // suggestions, so that a row never reads the slot of a later lookup.
    int suggestHistoryCount_ = 0;
    std::vector<kit::Point> suggestLocations_;
};
