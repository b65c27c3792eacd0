/*
 * Builds the nearby search page as a column of sections inside one scroll view: a line naming the
 * place, a grid of chosen categories laid out four to a row and ending with a "自定义" item, a fold
 * button, and a table of channel cells. initWithPoiName runs the add* helpers in a fixed order.
 * Each helper takes the previous section's bottom as its y and returns its own bottom, and the
 * scroll view is added last so it can take every piece as a subview. The view is data source and
 * delegate of both tables and tells them apart by pointer. The fold state showMore_ is read from
 * and written back to the soft settings under kFoldSetting. Grid taps and channel taps go to the
 * weakly held delegate.
 */
#include "search/screens/nearby/local_search_view.h"

#include <algorithm>

#include "context/skin_config_manage.h"
#include "context/soft_setting_config.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/table_view_cell.h"
#include "search/screens/nearby/local_search_data_source.h"
#include "context/context.h"
#include "ui/base/view_helper.h"

namespace {

constexpr unsigned kPageColour = 0xFDFDFD;
constexpr unsigned kGapColour = 0xEBEBEB;
// Label of the last grid item. Taps on it are reported to the delegate as "+".
constexpr const char* kCustomItem = "自定义";

kit::Color contentColour() {
    SkinConfigManage* skin = Context::current().skin().get();
    // Falls back to gray when no skin is loaded.
    return skin ? skin->contentFontColor() : kit::Color::gray();
}

SoftSettingConfig* settings() {
    // May return null. Every caller checks before use.
    return Context::current().softSettingConfig().get();
}

float bottomOf(const kit::View& view) { return view.frame().origin.y + view.frame().size.height; }

}  // namespace

// Built once, on the first call. Category names missing from the map get a button with no image in
// cellForRow.
const std::map<std::string, std::string>& LocalSearchView::categoryImageDic() {
    static const std::map<std::string, std::string> images = {
        {"买团购", "ic_custom_tuangouImage"}, {"订酒店", "ic_custom_hotelImage"},  {"看电影", "ic_custom_movieImage"},
        {"地铁图", "ic_custom_subwayImage"},  {"公交站", "ic_custom_busImage"},    {"厕所", "ic_custom_toiletImage"},
        {"演出", "ic_custom_yanchuImage"},    {"展览", "ic_custom_zhanlanImage"},  {"KTV", "ic_custom_ktvImage"},
        {"网吧", "ic_custom_netbarImage"},    {"洗浴按摩", "ic_custom_bathImage"}, {"ATM", "ic_custom_atmImage"},
        {"超市", "ic_custom_marketImage"},    {"商场", "ic_custom_mallImage"},     {"品牌折扣", "ic_custom_saleImage"}};
    return images;
}

std::shared_ptr<LocalSearchView> LocalSearchView::initWithPoiName(const kit::Rect& frame, const std::string& poiName,
                                                                  std::shared_ptr<LocalSearchDataSource> dataSource,
                                                                  std::weak_ptr<LocalSearchViewDelegate> delegate) {
    // Token is private, so code outside the class cannot call the constructor, and the view is
    // always owned by a shared_ptr. The helpers below need that for shared_from_this.
    auto view = std::make_shared<LocalSearchView>(Token{}, frame);
    view->dataSource_ = std::move(dataSource);
    view->delegate_ = std::move(delegate);
    view->backgroundColor = ViewHelper::getUIColorOfRGBColor(kPageColour);
    SoftSettingConfig* config = settings();
    // The grid shows all rows unless the settings exist and hold exactly "YES". A missing config
    // or key leaves it unfolded.
    view->showMore_ = !(config && config->getConfigStringValueFromKey(kFoldSetting) == std::optional<std::string>("YES"));
    view->unfoldImage_ = Context::current().image("pullDownImage");
    view->foldImage_ = Context::current().image("pullUpImage");
    // The y values chain: with a 28-high place line the grid starts at 45. A folded 81-high grid
    // ends at 126, the channels start at 142, and the scroll content ends 24 below the channels'
    // bottom.
    const float lineHeight = view->addLocationInfoViewWithPoiName(poiName);
    const float gridBottom = view->addCategoryViewWithY(lineHeight + 17);
    const float channelBottom = view->addChannelViewWithY(gridBottom + 16);
    // Must follow addCategoryViewWithY, because it reads the grid table's frame.
    view->addUnfoldButton();
    view->addScrollView(channelBottom + 24);
    return view;
}

float LocalSearchView::addLocationInfoViewWithPoiName(const std::string& poiName) {
    const float width = Context::current().screenWidth();
    locationInfoView_ = std::make_shared<kit::View>(kit::Rect{0, 2, width, 28});
    locationInfoView_->backgroundColor = ViewHelper::getUIColorOfRGBColor(kPageColour);
    auto image = std::make_shared<kit::ImageView>(Context::current().image("titlePlaceImageViewImage"));
    image->setFrame({{8, 7}, image->frame().size});
    locationInfoView_->addSubview(image);
    // Labels start at the right edge of the place icon.
    float x = image->frame().origin.x + image->frame().size.width;
    // Captures x by reference, so each label is placed right after the previous one and centred
    // vertically in the 28-high line.
    auto addText = [&](const std::string& text, kit::Color colour, float maxWidth) {
        auto label = std::make_shared<kit::Label>();
        label->text = text;
        label->font = kit::Font::system(13);
        label->textColor = colour;
        label->sizeToFit();
        kit::Size size = label->frame().size;
        size.width = std::min(size.width, maxWidth);
        label->setFrame({x, (28 - size.height) / 2, size.width, size.height});
        locationInfoView_->addSubview(label);
        x += size.width;
    };
    addText("在“", contentColour(), width);
    // The place name is capped at 110 less than the screen width so the closing text still fits.
    // On a 375-wide screen it gets at most 265.
    addText(poiName, ViewHelper::getUIColorOfRed(73, 163, 255, 1), width - 110);
    addText("”周边搜索", contentColour(), width);
    return locationInfoView_->frame().size.height;
}

// Always at least 1, because the "自定义" item counts even with no data source.
int LocalSearchView::categoryItemCount() const { return (dataSource_ ? dataSource_->getSelectedCategoryNum() : 0) + 1; }

// Rounds up: 4 items make 1 row, 5 make 2.
int LocalSearchView::categoryRowCount() const { return (categoryItemCount() + kItemsPerRow - 1) / kItemsPerRow; }

float LocalSearchView::calculateCateGoryTotalHeight() const {
    // Folded, only one row shows. Example: 6 items unfolded give 162, folded give 81.
    return showMore_ ? categoryRowCount() * kCategoryRowHeight : kCategoryRowHeight;
}

float LocalSearchView::calculateChannelTotalHeight() const {
    float total = 0;
    // The sum of the channel cell heights recorded by initChannelViewArray.
    for (float h : channelViewHeightArray_) total += h;
    return total;
}

// Only the column is used. The row comes from the table row holding the item.
kit::Rect LocalSearchView::getRectWithContentIndex(int index) {
    const bool pad = Context::current().isIpad();
    const float left = pad ? 64 : 18;
    const float sides = pad ? 128 : 36;
    const int column = index % kItemsPerRow;
    // On a phone the margins are 18 each side and the four 45-wide buttons take 180. The rest is
    // split into 3 gaps. On a 375-wide screen the gap is 53, so column 2 sits at 90 + 18 + 106 =
    // 214.
    const float x = column * 45 + left + column * ((Context::current().screenWidth() - sides - 180) / 3);
    return {x, 0, 45, 65};
}

float LocalSearchView::addCategoryViewWithY(float y) {
    const float width = Context::current().screenWidth();
    borderedView_ = std::make_shared<kit::View>();
    borderedView_->backgroundColor = kit::Color::clear();
    // The table is as tall as the rows it shows, with scrolling turned off, so only the page
    // scroll view scrolls.
    categoryTableView_ = std::make_shared<kit::TableView>(kit::Rect{3, y, width + 2, calculateCateGoryTotalHeight()});
    categoryTableView_->backgroundColor = ViewHelper::getUIColorOfRGBColor(kPageColour);
    categoryTableView_->separatorStyle = kit::TableViewSeparatorStyle::None;
    categoryTableView_->separatorInset = {0, 0, 0, 0};
    categoryTableView_->setScrollEnabled(false);
    // Needs the shared_ptr ownership that the factory sets up before calling this.
    auto self = std::static_pointer_cast<LocalSearchView>(shared_from_this());
    categoryTableView_->dataSource = self;
    categoryTableView_->setDelegate(self);
    borderedView_->addSubview(categoryTableView_);
    const float gridBottom = y + categoryTableView_->frame().size.height;
    // Starts at y 0, so its height equals the grid's bottom.
    borderedView_->setFrame({-3, 0, width + 6, gridBottom});
    shadowImageView_ = ViewHelper::getImageViewWithName("shadowBorderImage", {0, gridBottom + 1, width + 2, 2});
    // The grey band behind the grid starts 8 below the grid's top and reaches 17 past gridBottom.
    gapView_ = std::make_shared<kit::View>(kit::Rect{0, y + 8, width, gridBottom + 17});
    gapView_->backgroundColor = ViewHelper::getUIColorOfRGBColor(kGapColour);
    return gridBottom;
}

void LocalSearchView::initChannelViewArray() {
    channelViewArray_.clear();
    channelViewHeightArray_.clear();
    // Without a data source both arrays stay empty, so the channel table has no rows and no
    // height.
    if (!dataSource_) return;
    auto self = std::static_pointer_cast<LocalSearchView>(shared_from_this());
    for (auto& [name, entries] : dataSource_->channelGroups()) {
        auto cell = ChannelCellView::initWithDelegate(self, name, entries);
        // Heights are kept in a parallel array indexed by row for heightForRow.
        channelViewHeightArray_.push_back(cell->frame().size.height);
        channelViewArray_.push_back(std::move(cell));
    }
}

float LocalSearchView::addChannelViewWithY(float y) {
    initChannelViewArray();
    channelTableView_ = std::make_shared<kit::TableView>(
        kit::Rect{0, y, Context::current().screenWidth(), calculateChannelTotalHeight()});
    channelTableView_->backgroundColor = ViewHelper::getUIColorOfRGBColor(kGapColour);
    channelTableView_->separatorStyle = kit::TableViewSeparatorStyle::None;
    channelTableView_->setScrollEnabled(false);
    auto self = std::static_pointer_cast<LocalSearchView>(shared_from_this());
    channelTableView_->dataSource = self;
    channelTableView_->setDelegate(self);
    return y + channelTableView_->frame().size.height;
}

void LocalSearchView::addUnfoldButton() {
    // Uses 30 by 15 when the fold image is missing.
    const kit::Size size = foldImage_ ? foldImage_->size() : kit::Size{30, 15};
    const float gridBottom = bottomOf(*categoryTableView_);
    // Centred horizontally and overlapping the grid's bottom by 10.
    unfoldButton_ = kit::Button::create(kit::ButtonType::Custom,
                                        {(Context::current().screenWidth() - size.width) / 2, gridBottom - 10, size.width,
                                         size.height});
    unfoldButton_->setBackgroundImage(showMore_ ? foldImage_ : unfoldImage_);
    // A weak capture, so the button's action does not keep the view alive.
    std::weak_ptr<LocalSearchView> weak = std::static_pointer_cast<LocalSearchView>(shared_from_this());
    unfoldButton_->addAction(kit::ControlEventTouchUpInside, [weak](kit::Control&) {
        if (auto view = weak.lock()) view->unfoldButtonClicked();
    });
    // Hidden when every item fits one row. 3 categories plus "自定义" hide it, while 4 plus "自定义"
    // show it.
    unfoldButton_->hidden = categoryItemCount() <= kItemsPerRow;
}

void LocalSearchView::addScrollView(float contentHeight) {
    const float width = Context::current().screenWidth();
    scrollBgView_ = std::make_shared<kit::ScrollView>(kit::Rect{0, 0, width, Context::current().screenHeight() - 50});
    scrollBgView_->delegate = std::static_pointer_cast<LocalSearchView>(shared_from_this());
    scrollBgView_->setContentSize({width, contentHeight});
    // Order sets stacking: the gap band lies beneath everything and the fold button lies on top.
    for (const auto& view : {gapView_, locationInfoView_, borderedView_, std::static_pointer_cast<kit::View>(shadowImageView_),
                             std::static_pointer_cast<kit::View>(channelTableView_),
                             std::static_pointer_cast<kit::View>(unfoldButton_)})
        scrollBgView_->addSubview(view);
    addSubview(scrollBgView_);
}

// Runs inside the fold animation and moves everything whose position depends on the grid's height.
// The channel table only moves; its height stays the same.
void LocalSearchView::layOutAroundGrid() {
    const float lineHeight = locationInfoView_->frame().size.height;
    kit::Rect grid = categoryTableView_->frame();
    grid.size.height = calculateCateGoryTotalHeight();
    categoryTableView_->setFrame(grid);
    const float gridBottom = grid.origin.y + grid.size.height;
    kit::Rect bordered = borderedView_->frame();
    // The bordered height is the place line plus 6 plus the grid height.
    bordered.size.height = lineHeight + 6 + grid.size.height;
    borderedView_->setFrame(bordered);
    kit::Rect fold = unfoldButton_->frame();
    fold.origin.y = gridBottom - 12;
    unfoldButton_->setFrame(fold);
    kit::Rect shadow = shadowImageView_->frame();
    // The shadow sits 11 below the bordered view's new bottom.
    shadow.origin.y = bottomOf(*borderedView_) + 11;
    shadowImageView_->setFrame(shadow);
    kit::Rect gap = gapView_->frame();
    gap.size.height = bordered.size.height + 17;
    gapView_->setFrame(gap);
    kit::Rect channels = channelTableView_->frame();
    channels.origin.y = gridBottom + 17;
    channelTableView_->setFrame(channels);
}

void LocalSearchView::refreshCategoryTable() {
    // Visibility and image are updated first, so they match the new showMore_ before the animation
    // starts.
    unfoldButton_->hidden = categoryItemCount() <= kItemsPerRow;
    unfoldButton_->setBackgroundImage(showMore_ ? foldImage_ : unfoldImage_);
    std::weak_ptr<LocalSearchView> weak = std::static_pointer_cast<LocalSearchView>(shared_from_this());
    // The layout block runs right away inside the animation. The grid reloads only on completion,
    // and only if the view still exists, so its cells are rebuilt for the new row count.
    kit::Animator::animate(0.5, [this] { layOutAroundGrid(); }, [weak](bool) {
        if (auto view = weak.lock()) view->categoryTableView_->reloadData();
    });
    // Uses the same 24 margin below the channel table as the factory.
    scrollBgView_->setContentSize({Context::current().screenWidth(), bottomOf(*channelTableView_) + 24});
}

void LocalSearchView::unfoldButtonClicked() {
    // The record code reflects the state before the toggle.
    Context::current().addRecord(showMore_ ? "LAD" : "LAE");
    showMore_ = !showMore_;
    // Stores "YES" when the grid is now folded and "NO" otherwise, matching how initWithPoiName
    // reads the setting.
    if (SoftSettingConfig* config = settings()) config->setValue(std::string(showMore_ ? "NO" : "YES"), kFoldSetting);
    refreshCategoryTable();
}

void LocalSearchView::categoryButtonClicked(int tag) {
    if (!dataSource_) return;
    std::string name;
    // The tag equal to the category list's size is the one cellForRow gives the "自定义" item.
    if (tag == static_cast<int>(dataSource_->categoryArray().size())) {
        Context::current().addRecord("LAC");
        name = "+";
    } else {
        // An unknown index gives an empty name, which is still logged and forwarded.
        name = dataSource_->getCategoryNameAtIndex(tag).value_or("");
        Context::current().addRecord("LAB-" + name);
    }
    if (auto delegate = delegate_.lock()) delegate->SelectedCategoryWithName(name);
}

void LocalSearchView::SelectedChannelWithName(const std::string& name) {
    if (auto delegate = delegate_.lock()) delegate->SelectedChannelWithName(name);
}

kit::Button* LocalSearchView::categoryButtonWithTag(int tag) const {
    // Searches only the visible cells, so an item that is scrolled or folded away returns null.
    // The button stays owned by its cell.
    for (const auto& cell : categoryTableView_->visibleCells())
        for (const auto& item : cell->contentView()->subviews())
            if (auto* button = dynamic_cast<kit::Button*>(item.get()); button && button->tag == tag) return button;
    return nullptr;
}

int LocalSearchView::numberOfRows(kit::TableView& tableView, int) {
    // The section is ignored. Any table other than the grid is treated as the channel table.
    if (&tableView == categoryTableView_.get()) return categoryRowCount();
    return static_cast<int>(channelViewArray_.size());
}

std::optional<float> LocalSearchView::heightForRow(kit::TableView& tableView, kit::IndexPath path) {
    if (&tableView == categoryTableView_.get()) return kCategoryRowHeight;
    // Out-of-range channel rows get zero height instead of an index error.
    if (path.row < 0 || path.row >= static_cast<int>(channelViewHeightArray_.size())) return 0.0f;
    return channelViewHeightArray_[static_cast<size_t>(path.row)];
}

std::shared_ptr<kit::TableViewCell> LocalSearchView::cellForRow(kit::TableView& tableView, kit::IndexPath path) {
    // A new cell is made on every call; none is reused.
    auto cell = kit::TableViewCell::create();
    cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    if (&tableView == channelTableView_.get()) {
        if (path.row >= 0 && path.row < static_cast<int>(channelViewArray_.size()))
            cell->contentView()->addSubview(channelViewArray_[static_cast<size_t>(path.row)]);
        return cell;
    }
    cell->backgroundColor = ViewHelper::getUIColorOfRGBColor(kPageColour);
    // Without a data source the list is empty, so the row shows only the "自定义" item.
    const auto chosen = dataSource_ ? dataSource_->getSelectedCategoryArray() : decltype(dataSource_->getSelectedCategoryArray()){};
    const int n = static_cast<int>(chosen.size());
    std::weak_ptr<LocalSearchView> weak = std::static_pointer_cast<LocalSearchView>(shared_from_this());
    for (int column = 0; column < kItemsPerRow; ++column) {
        // Example: row 1, column 2 is item 6.
        const int position = path.row * kItemsPerRow + column;
        // Stops after the "自定义" item at position n. With n = 5, row 1 places items 4 and 5 and
        // then breaks.
        if (position > n) break;
        std::string name, imageName;
        int tag;
        if (position == n) {
            name = kCustomItem;
            imageName = "ic_custom_addImage";
            tag = dataSource_ ? static_cast<int>(dataSource_->categoryArray().size()) : 0;
        } else {
            name = chosen[static_cast<size_t>(position)].first;
            // Each entry pairs a category name with its tag, which categoryButtonClicked turns
            // back into a name.
            tag = chosen[static_cast<size_t>(position)].second;
            auto found = categoryImageDic().find(name);
            if (found != categoryImageDic().end()) imageName = found->second;
        }
        const kit::Rect rect = getRectWithContentIndex(position);
        auto button = kit::Button::create(kit::ButtonType::Custom, {rect.origin, {45, 45}});
        button->tag = tag;
        if (!imageName.empty()) button->setImage(Context::current().image(imageName));
        // Captures the tag by value, so each button reports its own item.
        button->addAction(kit::ControlEventTouchUpInside, [weak, tag](kit::Control&) {
            if (auto view = weak.lock()) view->categoryButtonClicked(tag);
        });
        cell->contentView()->addSubview(button);
        auto label = std::make_shared<kit::Label>();
        label->text = name;
        label->font = kit::Font::system(12);
        label->textColor = ViewHelper::getUIColorOfRGBColor(0x999999);
        label->textAlignment = kit::TextAlignment::Center;
        label->sizeToFit();
        // As wide as the item, so the name stays centred under its button whatever its font.
        const float labelHeight = label->frame().size.height;
        // rect is 45 wide, so the label starts 10 left of the button, is 65 wide, and sits 8 below
        // the 45-high button.
        label->setFrame({rect.origin.x + (45 - rect.size.width) / 2 - 10, rect.origin.y + 45 + 8, rect.size.width + 20,
                         labelHeight});
        cell->contentView()->addSubview(label);
    }
    return cell;
}

void LocalSearchView::scrollViewDidScroll(kit::ScrollView& scrollView) {
    if (&scrollView != scrollBgView_.get()) return;
    // The background is white until the content has scrolled a full screen height, and grey after
    // that. Other scroll views are ignored.
    backgroundColor = scrollView.contentOffset().y < scrollView.frame().size.height
                          ? kit::Color::whiteColor()
                          : ViewHelper::getUIColorOfRGBColor(kGapColour);
}
