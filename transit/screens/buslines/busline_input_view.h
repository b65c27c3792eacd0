// The body of the bus-line search screen: nearby-lines and nearby-stops buttons when the position
// is known, and the bus-line history or the suggestions for the typed text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/containers/alert_view.h"
#include "kit/ui/containers/table_view.h"
#include "kit/ui/controls/text_field.h"
#include "kit/ui/base/view.h"
#include "ui/buttons/buttons_view.h"

class BuslineInputViewDelegate : public ButtonsViewDelegate {
public:
    // A history or suggestion row was chosen to be searched at once.
    virtual void selectBuslineTableIndexPath(kit::IndexPath indexPath, const std::string& text) = 0;
};

class BuslineInputView : public kit::View,
                         public kit::TableViewDataSource,
                         public kit::TableViewDelegate,
                         public kit::AlertViewDelegate {
    struct Token {};

public:
    using WordList = std::vector<std::string>;
    static constexpr float kTopBarHeight = 45, kRowHeight = 45, kAddressRowHeight = 60;

    // The city is not used by the view.
    static std::shared_ptr<BuslineInputView> initWithFrame(const kit::Rect& frame,
                                                           std::weak_ptr<BuslineInputViewDelegate> delegate,
                                                           int cityId);
    BuslineInputView(Token, const kit::Rect& frame) : kit::View(frame) {}
    std::string className() const override { return "BuslineInputView"; }

    // The controller's field, read and filled here; not kept alive by the view.
    void setTextField(const std::shared_ptr<kit::TextField>& field) { textField_ = field; }
    // The history list for an empty text, else the suggestions for it; reloads the table.
    void setBuslineTableDataSourceWithText(const std::string& text);
    void scrollBuslineTableViewToTop();
    static std::vector<std::shared_ptr<ButtonProperty>> bottomButtonPropertyArray();

    void selectBusLineTableRowAtIndexPath(kit::IndexPath indexPath);
    void inputButtonClicked(kit::Control& button);
    bool isHistoryWordWithRow(int row) const;
    bool isCellWithAddress(int row) const;
    bool showsHistory() const;

    int numberOfRows(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView&, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath path) override;
    void didSelectRow(kit::TableView& table, kit::IndexPath path) override;
    void scrollViewDidScroll(kit::ScrollView&) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;

    const std::shared_ptr<kit::TableView>& busLineTable() const { return busLineTable_; }
    const std::shared_ptr<WordList>& busLineTableDataSource() const { return busLineTableDataSource_; }
    const std::shared_ptr<ButtonsView>& topButtons() const { return topButtons_; }
    const std::shared_ptr<kit::AlertView>& deleteBuslineHistoryAlert() const { return deleteBuslineHistoryAlert_; }

private:
    void addTopButtonsView();
    void addBuslineTableView(bool withButtons);
    std::shared_ptr<BuslineInputView> self();
    bool validRow(int row) const;
    // The word a row stands for: a history entry's word part, a suggestion as it is.
    std::string wordOfRow(int row) const;

    std::shared_ptr<kit::TableView> busLineTable_;
    std::shared_ptr<WordList> busLineTableDataSource_;
    std::shared_ptr<WordList> suggestWord_ = std::make_shared<WordList>();
    std::shared_ptr<kit::AlertView> deleteBuslineHistoryAlert_;
    std::shared_ptr<ButtonsView> topButtons_;
    std::weak_ptr<kit::TextField> textField_;
    std::weak_ptr<BuslineInputViewDelegate> delegate_;
};
