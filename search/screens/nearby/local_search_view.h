// The nearby page: the line naming the place, the grid of chosen categories with its "自定义"
// item and fold button, and the channel list, in one scroll view.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/containers/table_view.h"
#include "kit/ui/base/view.h"
#include "search/screens/nearby/channel_cell_view.h"

class LocalSearchDataSource;

namespace kit {
class Button;
class ImageView;
class Image;
}  // namespace kit

class LocalSearchViewDelegate {
public:
    virtual ~LocalSearchViewDelegate() = default;
    // A category of the grid, or "+" for the "自定义" item.
    virtual void SelectedCategoryWithName(const std::string& name) = 0;
    virtual void SelectedChannelWithName(const std::string& name) = 0;
};

class LocalSearchView : public kit::View,
                        public kit::TableViewDataSource,
                        public kit::TableViewDelegate,
                        public ChannelCellViewDelegate {
    struct Token {};

public:
    static constexpr float kCategoryRowHeight = 81;
    static constexpr int kItemsPerRow = 4;
    static constexpr const char* kFoldSetting = "foldCategory";

    static std::shared_ptr<LocalSearchView> initWithPoiName(const kit::Rect& frame, const std::string& poiName,
                                                            std::shared_ptr<LocalSearchDataSource> dataSource,
                                                            std::weak_ptr<LocalSearchViewDelegate> delegate);
    LocalSearchView(Token, const kit::Rect& frame) : kit::View(frame) {}
    std::string className() const override { return "LocalSearchView"; }

    // Re-lays the grid after the categories or the folding changed.
    void refreshCategoryTable();
    void unfoldButtonClicked();
    void categoryButtonClicked(int tag);
    void SelectedChannelWithName(const std::string& name) override;
    static kit::Rect getRectWithContentIndex(int index);
    float calculateCateGoryTotalHeight() const;
    float calculateChannelTotalHeight() const;
    // Items of the grid: the chosen categories and "自定义".
    int categoryItemCount() const;
    int categoryRowCount() const;

    int numberOfRows(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRow(kit::TableView& tableView, kit::IndexPath path) override;
    std::optional<float> heightForRow(kit::TableView& tableView, kit::IndexPath path) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;

    bool showMore() const { return showMore_; }
    const std::shared_ptr<kit::ScrollView>& scrollBgView() const { return scrollBgView_; }
    const std::shared_ptr<kit::View>& locationInfoView() const { return locationInfoView_; }
    const std::shared_ptr<kit::TableView>& categoryTableView() const { return categoryTableView_; }
    const std::shared_ptr<kit::TableView>& channelTableView() const { return channelTableView_; }
    const std::vector<std::shared_ptr<ChannelCellView>>& channelViewArray() const { return channelViewArray_; }
    const std::shared_ptr<kit::Button>& unfoldButton() const { return unfoldButton_; }
    // The button of a grid item by its tag (category index, or the list's count for "自定义").
    kit::Button* categoryButtonWithTag(int tag) const;

    // Category name -> its skin image.
    static const std::map<std::string, std::string>& categoryImageDic();

private:
    float addLocationInfoViewWithPoiName(const std::string& poiName);
    float addCategoryViewWithY(float y);
    float addChannelViewWithY(float y);
    void addUnfoldButton();
    void addScrollView(float contentHeight);
    void initChannelViewArray();
    void layOutAroundGrid();

    std::shared_ptr<LocalSearchDataSource> dataSource_;
    std::weak_ptr<LocalSearchViewDelegate> delegate_;
    bool showMore_ = true;
    std::shared_ptr<kit::ScrollView> scrollBgView_;
    std::shared_ptr<kit::View> locationInfoView_;
    std::shared_ptr<kit::TableView> categoryTableView_;
    std::shared_ptr<kit::TableView> channelTableView_;
    std::vector<std::shared_ptr<ChannelCellView>> channelViewArray_;
    std::vector<float> channelViewHeightArray_;
    std::shared_ptr<kit::Button> unfoldButton_;
    std::shared_ptr<kit::Image> unfoldImage_, foldImage_;
    std::shared_ptr<kit::View> borderedView_;
    std::shared_ptr<kit::ImageView> shadowImageView_;
    std::shared_ptr<kit::View> gapView_;
};
