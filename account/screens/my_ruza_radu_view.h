// The logged-in user's own reviews, older pages appended, each with its place; a review opens
// for editing and comes back to the head of the list once changed.
#pragma once

#include <memory>
#include <vector>

#include "account/records/ruza_radu.h"
#include "account/screens/publish_ruza_radu_view.h"
#include "account/screens/ruzaradu_info_view.h"
#include "ui/base/base_view_controller.h"
#include "ui/lists/ui_table_view_pull.h"

class CellTableView;
class RuzaRaduRequest;
class TableCellViewDataSource;
namespace kit {
class Label;
}  // namespace kit

class MyRuzaRaduView : public BaseViewController,
                       public RuzaRaduInfoViewDelegate,
                       public PublishRuzaRaduViewDelegate,
                       public UpdateRuzaRaduDelegate,
                       public UITableViewScrollDelegate {
public:
    static constexpr int kPageSize = 10;

    std::string className() const override { return "MyRuzaRaduView"; }
    ~MyRuzaRaduView() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;

    void finishedRequestAction(const std::shared_ptr<RuzaRaduResult>& result);
    void didSelectRuzaRaduInfoViewTitleCell(const std::shared_ptr<Poi>& poi) override;
    void didSelectRuzaRaduInfoViewContentCell(const std::shared_ptr<RuzaRadu>& ruzaRadu) override;
    void makeStampAction(const std::shared_ptr<RuzaRadu>& ruzaRadu) override;
    void logOutAcion() override {}
    void updateRuzaRaduAction(const std::shared_ptr<RuzaRadu>& ruzaRadu) override;
    void hasScrolledToBottom(UITableViewPull& table) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) override;

    // Table of ready cells, one per review.
    int numberOfRows(kit::TableView&, int) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView&, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath path) override;
    std::optional<float> heightForHeader(kit::TableView&, int) override { return 10.f; }
    std::shared_ptr<kit::View> viewForHeader(kit::TableView&, int) override;
    void scrollViewDidScroll(kit::ScrollView&) override;
    void scrollViewDidEndDragging(kit::ScrollView&, bool) override;

    // The review's cell: its view in a border, 8 to the right, 10 taller.
    std::shared_ptr<kit::TableViewCell> getBorderedRuzaraduViewCell(const std::shared_ptr<kit::View>& view);

    std::shared_ptr<RuzaRaduRequest> ruzaRaduRequest;
    std::shared_ptr<TableCellViewDataSource> tableDataSource;
    std::shared_ptr<CellTableView> tableView;
    std::shared_ptr<kit::Label> noRecordLabel;
    bool firstTimeLoading = true;
    size_t lastNum = 0;
    bool hasPushed = false;

private:
    std::vector<std::shared_ptr<RuzaRadu>>* list() const;
    void addRuzaraduTableView();
    void refreshList();
    std::shared_ptr<RuzaraduInfoView> makeInfoView(const std::shared_ptr<RuzaRadu>& review, int position);
    void hideLoading();
};
