// The "商户信息" block of detail screens: a title row, the merchant's name with its distance,
// the address (route) and telephone (call) rows, and rows a subclass adds below.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/base/geometry.h"
#include "kit/gfx/font.h"
#include "kit/ui/base/view.h"

class CellTableView;
class ShopInfoDataSourceDelegate;
class TableCellViewDataSource;
class Text;
namespace kit {
class TableViewCell;
}  // namespace kit

class MerchantInfoViewDataSource {
public:
    virtual ~MerchantInfoViewDataSource() = default;
    virtual std::optional<std::string> addressText() const = 0;
    virtual std::optional<std::string> telText() const = 0;
    // Handed back with the address and telephone taps.
    virtual int idx() const = 0;
    virtual std::optional<std::string> shopName() const { return std::nullopt; }
    virtual std::optional<std::string> shopDistanceText() const { return std::nullopt; }
    virtual bool hasTitle() const { return false; }
    virtual std::optional<std::string> titleAccessoryText() const { return std::nullopt; }
    virtual std::optional<kit::Font> shopNameFont() const { return std::nullopt; }
    virtual bool shopNameCanBeClicked() const { return false; }
};

class MerchantInfoViewDelegate {
public:
    virtual ~MerchantInfoViewDelegate() = default;
    virtual void addressTableItemClicked(int idx) = 0;
    virtual void telTableItemClicked(int idx) = 0;
    virtual void allShopTableItemClicked() {}
    virtual void shopNameClicked() {}
};

// The standard merchant data over any record that reads as a shop.
class MerchantInfoViewDataSourceImp : public MerchantInfoViewDataSource {
public:
    MerchantInfoViewDataSourceImp(std::shared_ptr<ShopInfoDataSourceDelegate> result, std::optional<std::string> scope,
                                  unsigned branchNum, int idx)
        : result_(std::move(result)), scope_(std::move(scope)), branchNum_(branchNum), index_(idx) {}

    std::optional<std::string> addressText() const override;
    // Every "|" becomes "/", the separator the callers split at.
    std::optional<std::string> telText() const override;
    int idx() const override { return index_; }
    std::optional<std::string> shopName() const override;
    std::optional<std::string> shopDistanceText() const override;
    bool hasTitle() const override { return hasTitle_; }
    void setHasTitle(bool hasTitle) { hasTitle_ = hasTitle; }
    // "<scope><n>家<the record's own word, else 分店>" with a scope and more than one branch.
    std::optional<std::string> titleAccessoryText() const override;

    const std::shared_ptr<ShopInfoDataSourceDelegate>& result() const { return result_; }
    virtual void setResult(std::shared_ptr<ShopInfoDataSourceDelegate> result) { result_ = std::move(result); }
    const std::optional<std::string>& scope() const { return scope_; }
    unsigned branchNum() const { return branchNum_; }
    void setBranchNum(unsigned branchNum) { branchNum_ = branchNum; }

private:
    std::shared_ptr<ShopInfoDataSourceDelegate> result_;
    std::optional<std::string> scope_;
    unsigned branchNum_;
    int index_;
    bool hasTitle_ = false;
};

// Numbers of a telephone text: split at "|" and "/", empty pieces dropped.
std::vector<std::string> splitPhoneNumbers(const std::string& text);
// The same numbers as a person reads them on the telephone row: "020-1|020-2" is "020-1 / 020-2".
std::string shownTelText(const std::string& text);

// Built once from its data source; its height reaches the bottom of its table. Quick repeated
// taps count once: a tap closes the door for half a second.
class MerchantInfoView : public kit::View {
public:
    static constexpr double kTapPause = 0.5;
    enum class Row { Title, Name, Address, Phone, Extra };

    MerchantInfoView(const kit::Rect& rect, const std::shared_ptr<MerchantInfoViewDataSource>& dataSource,
                     std::weak_ptr<MerchantInfoViewDelegate> delegate, bool showName = true);
    ~MerchantInfoView() override;
    std::string className() const override { return "MerchantInfoView"; }

    const std::shared_ptr<CellTableView>& tableView() const { return tableView_; }
    const std::vector<Row>& rowRoles() const { return rows_; }
    bool showAddress() const { return showAddress_; }
    bool showName() const { return showName_; }
    bool enableCellClickAction() const { return enableCellClickAction_; }
    void setEnableCellClickAction() { enableCellClickAction_ = true; }
    bool shopNameCanBeClicked() const;
    kit::Rect lastViewRect() const { return lastViewRect_; }

    // A row's tap, as the table reports it.
    void tableViewDidSelectRow(int row);
    // The text on the left, its distance (or landmark distance) on the right.
    std::shared_ptr<kit::TableViewCell> getTitleCellViewTitleText(const Text& text, const Text& accessoryText,
                                                                  float cellWidth);
    std::shared_ptr<kit::View> getDistanceView(const Text& text);

protected:
    // For subclasses that add rows: they build after their own construction.
    struct Deferred {};
    MerchantInfoView(Deferred, const kit::Rect& rect, const std::shared_ptr<MerchantInfoViewDataSource>& dataSource,
                     std::weak_ptr<MerchantInfoViewDelegate> delegate, bool showName);
    void build();
    virtual bool needAddExtraCell() const { return false; }
    virtual void addExtraCellAtBottom() {}
    // Appends a row that a tap leaves alone.
    void addCellView(std::shared_ptr<kit::TableViewCell> cell);

    kit::Rect rect_;
    std::shared_ptr<MerchantInfoViewDataSource> dataSource_;
    std::shared_ptr<CellTableView> tableView_;
    std::shared_ptr<TableCellViewDataSource> tableViewDataSource_;

private:
    class TableEvents;
    void getShopInfoTable();
    void addRow(std::shared_ptr<kit::TableViewCell> cell, Row role);

    std::weak_ptr<MerchantInfoViewDelegate> delegate_;
    std::shared_ptr<TableEvents> events_;
    std::vector<Row> rows_;
    kit::Rect lastViewRect_;
    bool enableCellClickAction_ = true;
    bool showAddress_ = false;
    bool showName_ = true;
};
