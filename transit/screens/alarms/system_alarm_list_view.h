// The ring picker of an alarm cell: a tap plays and marks a ring without closing, "ok" keeps it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/masks/mask_view_with_table.h"

class SystemAlarmListView : public MaskViewWithTable {
public:
    static std::shared_ptr<SystemAlarmListView> initWithDelegate(std::weak_ptr<MaskViewWithTableDelegate> delegate,
                                                                 const std::vector<std::string>& names,
                                                                 int selectedIndex);
    std::string className() const override { return "SystemAlarmListView"; }

    std::string getTitleString() override { return "请选择铃声"; }
    void setContentForCell(kit::TableViewCell& cell, kit::IndexPath indexPath) override;
    std::shared_ptr<kit::View> getContentView() override;
    // The panel stays open: the row is told to the delegate and marked.
    void didSelectRow(kit::TableView& tableView, kit::IndexPath indexPath) override;
    void okButtonClicked();

    // The row marked last, -1 for none.
    int markedIndex() const { return markedIndex_; }
    const std::shared_ptr<kit::Button>& okButton() const { return okButton_; }

private:
    void p_addOKButtonToContentView(kit::View& view);

    std::weak_ptr<MaskViewWithTableDelegate> delegate_;
    int markedIndex_ = -1;
    std::shared_ptr<kit::Button> okButton_;
};
