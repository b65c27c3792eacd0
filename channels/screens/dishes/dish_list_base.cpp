/*
 * Decides which shown dishes still need their picture, and runs the classification table of one
 * sift. dishesMissingPictures lists the cache folder once and compares file names, while
 * needDownloadImage asks the cache about a single dish. The classification table is its own data
 * source and delegate. A tap, or a classification id from the dish table, moves highlightIndex and
 * reloads the old and new rows. Only a tap tells the delegate, and only an id scrolls the
 * highlighted row into view.
 */
#include "channels/screens/dishes/dish_list_base.h"

#include <cmath>
#include <filesystem>
#include <unordered_set>

#include "context/context.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "protocol/images/img_cache.h"
#include "ui/base/view_helper.h"

// The base view checks dishesDataSource; views with another source of dishes override this.
std::vector<std::shared_ptr<SignatureDish>> BaseDishesView::getSignatureDishImageArray() const {
    return dishesMissingPictures(dishesDataSource);
}

std::vector<std::shared_ptr<SignatureDish>> BaseDishesView::dishesMissingPictures(
    const std::vector<std::shared_ptr<SignatureDish>>& dishes) {
    std::vector<std::shared_ptr<SignatureDish>> out;
    const auto& cache = Context::current().imgCache();
    std::unordered_set<std::string> cached;
    if (cache) {
        std::error_code error;
        // When the listing fails, the names read so far are all that count. A listing that fails
        // at once reports every dish with an address as missing.
        for (std::filesystem::directory_iterator it(cache->imgCacheDirName(), error), end; !error && it != end;
             it.increment(error))
            cached.insert(it->path().filename().string());
    }
    for (const auto& dish : dishes) {
        // Null dishes and dishes without a picture address are skipped and never reported.
        const auto& url = dish && dish->defaultPicture ? dish->defaultPicture->url() : std::nullopt;
        if (!url || url->empty()) continue;
        // A name the cache could never hold is fetched anyway, and kept by nobody: still shown
        // as missing, the same as a single check would say.
        auto name = ImgCache::cacheFileName(*url);
        if (!name || !cached.count(*name)) out.push_back(dish);
    }
    return out;
}

// Without an image cache, any dish with a picture address counts as needing download.
bool BaseDishesView::needDownloadImage(const SignatureDish& dish) {
    const auto& url = dish.defaultPicture ? dish.defaultPicture->url() : std::nullopt;
    if (!url || url->empty()) return false;
    const auto& cache = Context::current().imgCache();
    return !cache || !cache->imageIsExist(url);
}

std::shared_ptr<DishesClassficationView> DishesClassficationView::initWithFrame(
    const kit::Rect& frame, std::shared_ptr<DishesSift> sift, std::weak_ptr<DishesClassficationDelegate> delegate) {
    auto view = std::make_shared<DishesClassficationView>(frame, std::move(sift), std::move(delegate));
    // The view serves as its own data source and delegate. Both are set before the first
    // reloadData, so that load already has rows.
    view->dataSource = std::static_pointer_cast<kit::TableViewDataSource>(view);
    view->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(view));
    view->reloadData();
    return view;
}

DishesClassficationView::DishesClassficationView(const kit::Rect& frame, std::shared_ptr<DishesSift> sift,
                                                 std::weak_ptr<DishesClassficationDelegate> delegate)
    : kit::TableView(frame), dishesSift(std::move(sift)), dishesClassficationDelegate(std::move(delegate)) {
    separatorStyle = kit::TableViewSeparatorStyle::None;
    rowHeight = kRowHeight;
    backgroundColor = kit::Color::clear();
}

int DishesClassficationView::numberOfRows(kit::TableView&, int) {
    // Without a sift the table has no rows.
    return dishesSift ? static_cast<int>(dishesSift->classficationArray.size()) : 0;
}

std::shared_ptr<kit::Label> DishesClassficationView::createLabelWithName(const std::string& name,
                                                                         const kit::Rect& cellFrame) const {
    auto label = std::make_shared<kit::Label>();
    label->text = name;
    label->numberOfLines = 1;
    label->lineBreakMode = kit::LineBreakMode::TruncateTail;
    label->font = kit::Font::system(13);
    label->textColor = kit::Color::gray();
    label->backgroundColor = kit::Color::clear();
    const float height = label->sizeThatFits({1e6f, 1e6f}).height;
    // The label is centred in the 45-high row, 10 in from each side. For example, a text height of
    // 16 gives y 14.5.
    label->setFrame(kit::Rect(10, (kRowHeight - height) / 2, cellFrame.size.width - 20, height));
    return label;
}

std::shared_ptr<kit::TableViewCell> DishesClassficationView::cellForRow(kit::TableView&, kit::IndexPath path) {
    auto cell = std::make_shared<kit::TableViewCell>();
    const kit::Rect cellFrame(0, 0, frame().size.width, kRowHeight);
    cell->setFrame(cellFrame);
    cell->backgroundColor = kit::Color::clear();
    // numberOfRows gives rows only when dishesSift is set, so it is read here without a check.
    const auto& rows = dishesSift->classficationArray;
    const auto& row = rows[static_cast<size_t>(path.row)];
    // The highlight picture fills the cell and is added before the label, so the label stays on
    // top.
    if (path.row == highlightIndex) {
        auto mark = std::make_shared<kit::ImageView>(cellFrame);
        mark->image = Context::current().image("dishClassficationSelectedImage");
        cell->contentView()->addSubview(mark);
    }
    cell->contentView()->addSubview(createLabelWithName(row ? row->classficationName.value_or("") : "", cellFrame));
    ViewHelper::setSelectedView(*cell);
    return cell;
}

void DishesClassficationView::didSelectRow(kit::TableView&, kit::IndexPath path) {
    deselectRow(path, true);
    selectRow(static_cast<size_t>(path.row));
}

void DishesClassficationView::selectRow(size_t row) {
    // Out-of-range rows, null entries and a tap on the row already highlighted do nothing. The
    // delegate hears of the choice before the highlight moves.
    if (!dishesSift || row >= dishesSift->classficationArray.size() || static_cast<int>(row) == highlightIndex) return;
    const auto& chosen = dishesSift->classficationArray[row];
    if (!chosen) return;
    if (auto delegate = dishesClassficationDelegate.lock()) delegate->didSelectDishesClassfication(chosen);
    const int previous = highlightIndex;
    highlightIndex = static_cast<int>(row);
    reloadCellsWithPrevIndex(previous, highlightIndex);
}

void DishesClassficationView::reloadCellsWithPrevIndex(int prevIndex, int current) {
    // Nothing reloads when the highlight did not move.
    if (prevIndex == highlightIndex) return;
    reloadRows({{0, prevIndex}, {0, current}});
}

void DishesClassficationView::highlightClassficationCellWithClassficationId(int classficationId) {
    if (!dishesSift) return;
    const int old = highlightIndex;
    const auto& rows = dishesSift->classficationArray;
    // The first classification with the id wins. An unknown id leaves the highlight where it was,
    // and nothing reloads or scrolls.
    for (size_t n = 0; n < rows.size(); ++n) {
        if (rows[n] && rows[n]->classficationId == classficationId) {
            highlightIndex = static_cast<int>(n);
            break;
        }
    }
    reloadCellsWithPrevIndex(old, highlightIndex);
    if (old == highlightIndex) return;
    // The highlighted row is brought just into view. With 45-high rows, a 200-high table at offset
    // 90 has top row 2. Row 7 gives bottom 6, so the offset grows by 90 to 180 and row 7 ends at
    // the bottom. A row at or above the top row becomes the top row. A row between top and bottom
    // leaves the offset unchanged.
    float y = contentOffset().y;
    const float h = frame().size.height;
    const int top = static_cast<int>(y / kRowHeight);
    const int c = highlightIndex;
    if (top < c) {
        const int bottom = static_cast<int>((y + h) / kRowHeight);
        if (c >= bottom) y += static_cast<float>(c - bottom + 1) * kRowHeight;
    } else {
        y = static_cast<float>(c) * kRowHeight;
    }
    setContentOffset({0, y}, false);
}
