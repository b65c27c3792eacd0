// The tables of the group-purchase and film lists and the group-purchase row.
#pragma once

#include <memory>

#include "channels/records/channel_records.h"
#include "channels/screens/lists/find_result_table_data_source.h"
#include "kit/ui/base/view.h"

namespace kit {
class ImageView;
}

class GroupPurchaseTableDataSource : public FindResultTableDataSource {
public:
    GroupPurchaseTableDataSource();
    // A group-purchase row; nothing for another record.
    std::shared_ptr<kit::View> getCellView(const std::shared_ptr<DataListItem>& item) override;
};

// Film rows: poster, title, popularity, type, duration and the nearest cinema's distance.
class FilmTableDataSource : public FindResultTableDataSource {
public:
    FilmTableDataSource();
    std::shared_ptr<ResultCellViewDataSourceProtocol> getCellViewDataSource(const std::shared_ptr<DataListItem>& item) override;
};

// Show and exhibition rows: time, address and distance.
class ShowTableDataSource : public FindResultTableDataSource {
public:
    explicit ShowTableDataSource(std::vector<std::shared_ptr<DataListItem>> items = {});
    std::shared_ptr<ResultCellViewDataSourceProtocol> getCellViewDataSource(const std::shared_ptr<DataListItem>& item) override;
};

class ExhibitionTableDataSource : public FindResultTableDataSource {
public:
    explicit ExhibitionTableDataSource(std::vector<std::shared_ptr<DataListItem>> items = {});
    std::shared_ptr<ResultCellViewDataSourceProtocol> getCellViewDataSource(const std::shared_ptr<DataListItem>& item) override;
};

class GroupPurchaseCellView : public kit::View {
public:
    // Row height and picture size: phone 93 and 100 x 60, tablet 100 and 138 x 84.
    static float rowHeight();
    // Nothing without a deal.
    static std::shared_ptr<GroupPurchaseCellView> initWithGroupPurchase(std::shared_ptr<GroupPurchase> gp);
    explicit GroupPurchaseCellView(std::shared_ptr<GroupPurchase> gp);
    std::string className() const override { return "GroupPurchaseCellView"; }

    // The cached list picture, or its inline bytes; faded in when asked.
    void setGroupPurchaseImageWithAnimation(bool animated);
    kit::Rect getImgeViewFrame() const;
    std::shared_ptr<kit::Image> getGpImage() const;

    const std::shared_ptr<kit::View>& imageBgView() const { return imageBgView_; }
    const std::shared_ptr<kit::ImageView>& gpImageView() const { return gpImageView_; }

private:
    void build();
    kit::Rect addCurrentPriceLabel(float x, float bottomY);

    std::shared_ptr<kit::View> imageBgView_;
    std::shared_ptr<kit::ImageView> gpImageView_;
    std::shared_ptr<GroupPurchase> gp_;
};
