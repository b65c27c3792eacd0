// The machinery of the paged lists of merchant blocks (a deal's branches, a film's cinemas): the
// answers with their block data, a table of bordered blocks under a title band with a pull-up
// footer, and the screen that pages the list request and answers the blocks' rows.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/records/data_list_item.h"
#include "channels/screens/merchant_info_view.h"
#include "kit/ui/containers/table_view.h"
#include "ui/base/base_view_controller.h"
#include "ui/lists/ui_table_view_pull.h"

class CellTableView;
class DataListRequest;
class DataListResult;
class PlaceObject;
class RequestResult;
class TableCellViewDataSource;
namespace kit {
class Label;
}  // namespace kit

class BlockListDataSource {
public:
    explicit BlockListDataSource(std::string titleText) : titleText_(std::move(titleText)) {}
    virtual ~BlockListDataSource() = default;

    // The answer's records and the server's total; an empty list and 0 without an answer.
    void setDataSourceWithResult(const std::shared_ptr<DataListResult>& result);
    bool needRetrieveMore() const { return static_cast<int64_t>(merchantArray_.size()) < totalNumOnServer_; }
    size_t getMerchantNumber() const { return merchantArray_.size(); }
    const std::string& getTopLabelText() const { return titleText_; }
    // Made when first asked and kept, so position i always holds the block data of record i;
    // nothing past the loaded records.
    std::shared_ptr<MerchantInfoViewDataSource> getMerchantViewDataSourceByIdx(int idx);
    // The loaded records in the range, cut at the end of the list.
    std::vector<std::shared_ptr<DataListItem>> getSubResultArray(size_t location, size_t length) const;
    const std::vector<std::shared_ptr<DataListItem>>& merchantArray() const { return merchantArray_; }
    void setMerchantArray(std::vector<std::shared_ptr<DataListItem>> array) { merchantArray_ = std::move(array); }
    int64_t totalNumOnServer() const { return totalNumOnServer_; }

protected:
    virtual std::shared_ptr<MerchantInfoViewDataSource> makeBlockDataSource(const std::shared_ptr<DataListItem>& record,
                                                                            int idx) = 0;

private:
    std::string titleText_;
    std::vector<std::shared_ptr<DataListItem>> merchantArray_;
    int64_t totalNumOnServer_ = 0;
    std::vector<std::shared_ptr<MerchantInfoViewDataSource>> blockDataSources_;
};

class BlockListView : public kit::View, public kit::TableViewDelegate {
public:
    static constexpr float kTopBandHeight = 22;

    ~BlockListView() override;
    std::string className() const override { return "BlockListView"; }

    // Blocks for the records not yet shown, then the footer while the server has more.
    void refreshList();
    void finishLoad();
    // Always the "xuNetError" text in the footer.
    void setNetErrorStatusWithText(const std::string& text);
    bool listIsNull() const;

    const std::shared_ptr<CellTableView>& tableView() const { return tableView_; }
    const std::shared_ptr<TableCellViewDataSource>& tableDataSource() const { return tableDataSource_; }
    const std::shared_ptr<kit::View>& topLabelView() const { return topLabelView_; }
    // The block of a record's index; null when none was built.
    std::shared_ptr<MerchantInfoView> blockAt(int idx) const;

    std::optional<float> heightForRow(kit::TableView&, kit::IndexPath path) override;
    std::optional<float> heightForHeader(kit::TableView&, int) override { return headerHeight_; }
    std::optional<float> heightForFooter(kit::TableView&, int) override { return footerHeight_; }
    std::shared_ptr<kit::View> viewForHeader(kit::TableView&, int) override { return std::make_shared<kit::View>(); }
    std::shared_ptr<kit::View> viewForFooter(kit::TableView&, int) override { return std::make_shared<kit::View>(); }
    void scrollViewDidScroll(kit::ScrollView&) override;
    void scrollViewDidEndDragging(kit::ScrollView&, bool) override;

protected:
    BlockListView(const kit::Rect& frame, std::weak_ptr<BlockListDataSource> dataSource,
                  std::weak_ptr<MerchantInfoViewDelegate> actionDelegate, float headerHeight, float footerHeight,
                  float blockGap);
    // Builds the band and the table; run once the view is shared.
    void setUp(std::weak_ptr<UITableViewScrollDelegate> scrollDelegate);
    virtual std::shared_ptr<MerchantInfoView> makeBlock(const kit::Rect& rect,
                                                        const std::shared_ptr<MerchantInfoViewDataSource>& dataSource,
                                                        int idx) = 0;
    void addTopInfoView();
    void addTopLabelTo(kit::View& band);
    void addBlocksToTable();

    std::weak_ptr<BlockListDataSource> dataSource_;
    std::weak_ptr<MerchantInfoViewDelegate> actionDelegate_;
    std::shared_ptr<kit::View> topLabelView_;
    std::shared_ptr<CellTableView> tableView_;
    std::shared_ptr<TableCellViewDataSource> tableDataSource_;
    // Block index -> the block's border view.
    std::map<int, std::shared_ptr<kit::View>> tagToBorderViewDic_;
    std::map<int, std::shared_ptr<MerchantInfoView>> blocks_;
    // Block index -> the cell content holding the border and the gap below it.
    std::map<int, std::shared_ptr<kit::View>> holders_;
    kit::Rect lastViewRect_;

private:
    float headerHeight_, footerHeight_, blockGap_;
};

// The screen: the first page behind the shared loading indicator, further pages when the
// footer is pulled, one at a time.
class BlockListController : public BaseViewController,
                            public MerchantInfoViewDelegate,
                            public UITableViewScrollDelegate {
public:
    struct Codes {
        const char *shown, *hidden, *address, *telephone;
    };

    ~BlockListController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void leftButtonItemClicked(kit::Control* sender = nullptr) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

    void sendNewRequest();
    void popViewAndSendNewRequest();
    void hasScrolledToBottom(UITableViewPull& table) override;
    void addressTableItemClicked(int idx) override;
    void telTableItemClicked(int idx) override;

    bool loading() const { return loading_; }
    bool firstTimeLoading() const { return firstTimeLoading_; }
    const std::shared_ptr<DataListRequest>& request() const { return request_; }
    const std::shared_ptr<BlockListView>& listView() const { return listView_; }

protected:
    BlockListController(std::shared_ptr<BlockListDataSource> dataSource, std::string titleKey, Codes codes);
    // The specified place and the city of the list request.
    void prepareRequest(const std::shared_ptr<PlaceObject>& specifyPlace);
    void requestFinishedAction(const std::shared_ptr<RequestResult>& answer);
    void addListView();
    virtual std::shared_ptr<BlockListView> makeListView(const kit::Rect& frame) = 0;
    // Where the route sheet goes for the record at the index; null for none.
    virtual std::shared_ptr<PlaceObject> routePlaceOf(const std::shared_ptr<DataListItem>& record) = 0;
    template <class T>
    std::shared_ptr<T> selfAs() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    std::shared_ptr<BlockListDataSource> dataSource_;
    std::shared_ptr<DataListRequest> request_;
    std::shared_ptr<BlockListView> listView_;
    bool loading_ = false;
    bool firstTimeLoading_ = false;

private:
    std::string titleKey_;
    Codes codes_;
};
