// The rows of one all-reviews tab: the user's own review in a section of its own, the others
// after it, each row a review view with its like button.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/records/ruza_radu.h"
#include "account/screens/ruza_radu_view.h"
#include "kit/ui/containers/table_view.h"

class AllRuzaRaduDataSourceDelegate {
public:
    virtual ~AllRuzaRaduDataSourceDelegate() = default;
    virtual void zanButtonClicked(const std::string& ruzaRaduId) = 0;
};

class AllRuzaRaduDataSource : public kit::TableViewDataSource,
                              public RuzaRaduViewDelegate,
                              public std::enable_shared_from_this<AllRuzaRaduDataSource> {
public:
    // -1 no reviews; 0 only the own review; 1 the first is another's; 2 own first, more after.
    static constexpr float kHeaderHeight = 25;

    AllRuzaRaduDataSource(const std::vector<std::string>* ruzaRaduUidArray,
                          const std::map<std::string, std::shared_ptr<RuzaRadu>>* ruzaRaduDic,
                          std::string noRecordMessage, std::weak_ptr<AllRuzaRaduDataSourceDelegate> delegate);

    // Mode 2 is kept once reached while paging; `reconsider` works it out again (a login change).
    void setTableMode(bool reconsider = false);
    int tableMode() const { return tableMode_; }
    std::string getHeaderTextInSection(int section) const;
    int getRuzaRaduTypeAtIndexPath(kit::IndexPath path) const;
    float getHeightForRowAtIndexPath(kit::IndexPath path) const;
    std::shared_ptr<RuzaRadu> getRuzaRaduByIndexPath(kit::IndexPath path) const;
    int getRowNumberOfTableViewByIndexPath(kit::IndexPath path) const;
    const std::string& getNoResultTipMessage() const { return noRecordMessage_; }

    int numberOfSections(kit::TableView&) override;
    int numberOfRows(kit::TableView&, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& table, kit::IndexPath path) override;
    int getNumberOfRowsInSection(int section) const;
    int sectionCount() const;

    void zanButtonClicked(LabelImgView& button, RuzaRaduView& view) override;

private:
    const std::vector<std::string>* uids_;
    const std::map<std::string, std::shared_ptr<RuzaRadu>>* dic_;
    std::string noRecordMessage_;
    std::weak_ptr<AllRuzaRaduDataSourceDelegate> delegate_;
    int tableMode_ = -1;
};
