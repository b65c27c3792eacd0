/*
 * Holds the two dish lists. The all-dishes list has a sift column on the left and a table on the
 * right. Showing a menu indexes the dishes by id, rebuilds the column and fills the table with the
 * rows of the selected sift, cached per sift id. Choosing a sift or a classification moves the
 * table, and the user's own scrolling tells the column which classification is on top. The
 * favourites list shows a picture and two lines when empty, and its table otherwise. Rows in both
 * lists are built anew from a single dish cell.
 */
#include "channels/screens/dishes/dish_lists.h"

#include <cmath>

#include "context/context.h"
#include "kit/gfx/image.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "ui/base/view_helper.h"

std::unordered_map<std::string, std::shared_ptr<SignatureDish>> indexDishesById(const SignatureDishes& dishes) {
    std::unordered_map<std::string, std::shared_ptr<SignatureDish>> index;
    index.reserve(dishes.signatureDishArray.size());
    for (const auto& dish : dishes.signatureDishArray)
        if (dish && dish->dishId) index.emplace(*dish->dishId, dish);
    return index;
}

namespace {

// A plain row holding one dish cell; rows are built anew every time.
std::shared_ptr<kit::TableViewCell> dishRow(float rowWidth, std::shared_ptr<DishCellDataSource> data,
                                            std::weak_ptr<DishCellViewDelegate> delegate) {
    auto cell = std::make_shared<kit::TableViewCell>();
    cell->setFrame(kit::Rect(0, 0, rowWidth, BaseDishesView::kRowHeight));
    cell->backgroundColor = kit::Color::clear();
    cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    // The cell is inset 8 on every side. An 89-high row gives a 73-high cell, and a 240-wide row
    // gives a 224-wide cell.
    cell->contentView()->addSubview(AllDishCellView::initWithFrame(
        kit::Rect(8, 8, rowWidth - 16, BaseDishesView::kRowHeight - 16), std::move(data), std::move(delegate)));
    ViewHelper::setSelectedView(*cell);
    return cell;
}

}  // namespace

// ---- all dishes ----

std::shared_ptr<AllDishesView> AllDishesView::initWithFrame(const kit::Rect& frame,
                                                            std::weak_ptr<BaseDishesViewDelegate> delegate) {
    auto view = std::make_shared<AllDishesView>(frame, std::move(delegate));
    // The table starts right of the sift column. It is added only after make_shared because it
    // uses shared_from_this.
    view->addDishesTableViewWithFrame(
        kit::Rect(kSiftColumnWidth, 0, frame.size.width - kSiftColumnWidth, frame.size.height));
    return view;
}

AllDishesView::AllDishesView(const kit::Rect& frame, std::weak_ptr<BaseDishesViewDelegate> delegate)
    : BaseDishesView(frame, std::move(delegate)) {}

AllDishesView::~AllDishesView() {
    dishesDataSourceDictionary.clear();
    dishesTableView.reset();
    if (dishesSiftView) dishesSiftView->removeFromSuperview();
}

void AllDishesView::addDishesTableViewWithFrame(const kit::Rect& frame) {
    dishesTableView = std::make_shared<kit::TableView>(frame);
    dishesTableView->backgroundColor = kit::Color::clear();
    dishesTableView->separatorStyle = kit::TableViewSeparatorStyle::None;
    dishesTableView->rowHeight = kRowHeight;
    auto self = std::static_pointer_cast<AllDishesView>(shared_from_this());
    dishesTableView->dataSource = std::static_pointer_cast<kit::TableViewDataSource>(self);
    dishesTableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    addSubview(dishesTableView);
}

void AllDishesView::showViewWithSignatureDishes(const std::shared_ptr<SignatureDishes>& dishes) {
    // dishesDataExist is set even when no menu is given.
    dishesDataExist = true;
    signatureDishes = dishes;
    dishIndex_ = dishes ? indexDishesById(*dishes) : decltype(dishIndex_){};
    // The cached rows belong to the old menu's sifts, so they are dropped before any sift is read
    // again.
    dishesDataSourceDictionary.clear();
    // The old column is taken out before a new one is made for the new sifts.
    if (dishesSiftView) dishesSiftView->removeFromSuperview();
    createDishesSiftView();
    dishRows.clear();
    // A menu without sifts shows an empty table.
    if (signatureDishes && selectedSiftIndex >= 0 &&
        static_cast<size_t>(selectedSiftIndex) < signatureDishes->dishesSiftArray.size() &&
        signatureDishes->dishesSiftArray[static_cast<size_t>(selectedSiftIndex)])
        dishRows = getDishesArrayWithDishesSift(*signatureDishes->dishesSiftArray[static_cast<size_t>(selectedSiftIndex)]);
    dishesTableView->reloadData();
}

void AllDishesView::createDishesSiftView() {
    static const std::vector<std::shared_ptr<DishesSift>> none;
    auto self = std::static_pointer_cast<AllDishesView>(shared_from_this());
    // With no menu, the column gets an empty list of sifts.
    dishesSiftView = DishesSiftView::initWithFrame(kit::Rect(0, 0, kSiftColumnWidth, frame().size.height),
                                                   signatureDishes ? signatureDishes->dishesSiftArray : none,
                                                   std::weak_ptr<DishesSiftViewDelegate>(self));
    dishesSiftView->setScrollEnabled(false);
    addSubview(dishesSiftView);
}

const std::vector<std::shared_ptr<AllDishCellDataSource>>& AllDishesView::getDishesArrayWithDishesSift(
    const DishesSift& sift) {
    // Rows follow each classification's dish ids in order. Ids missing from the index are dropped,
    // and a dish listed twice gets two rows. For example, classification 1 with [a, b] and
    // classification 2 with [b] give a(1), b(1), b(2). The returned reference points into the map
    // and lasts until the map is cleared.
    const std::string key = std::to_string(sift.siftId);
    auto found = dishesDataSourceDictionary.find(key);
    if (found != dishesDataSourceDictionary.end()) return found->second;
    std::vector<std::shared_ptr<AllDishCellDataSource>> rows;
    for (const auto& classfication : sift.classficationArray) {
        if (!classfication) continue;
        for (const auto& id : classfication->dishesIdArray) {
            auto dish = dishIndex_.find(id);
            if (dish != dishIndex_.end())
                rows.push_back(std::make_shared<AllDishCellDataSource>(dish->second, classfication->classficationId));
        }
    }
    return dishesDataSourceDictionary.emplace(key, std::move(rows)).first->second;
}

void AllDishesView::didSelectDishesSift(const std::shared_ptr<DishesSift>& sift) {
    if (!sift) return;
    // A new sift starts at the top of its rows.
    dishRows = getDishesArrayWithDishesSift(*sift);
    dishesTableView->setContentOffset({0, 0}, false);
    dishesTableView->reloadData();
}

// The first row of that classification is scrolled to the top. An id with no row does nothing.
void AllDishesView::didSelectDishesClassfication(int classficationId) {
    for (size_t n = 0; n < dishRows.size(); ++n) {
        if (dishRows[n]->dishesClassficationId != classficationId) continue;
        dishesTableView->scrollToRow({0, static_cast<int>(n)}, kit::TableViewScrollPosition::Top, true);
        return;
    }
}

void AllDishesView::reloadDishesCellWithSignature(const std::shared_ptr<SignatureDish>& dish) {
    if (!dishesTableView || !dish || dishRows.empty()) return;
    std::vector<kit::IndexPath> paths;
    // Every row with that dish id is reloaded, since one dish can sit under several
    // classifications.
    for (size_t n = 0; n < dishRows.size(); ++n)
        if (dishRows[n]->dish->dishId == dish->dishId) paths.push_back({0, static_cast<int>(n)});
    if (!paths.empty()) dishesTableView->reloadRows(paths);
}

// All of the menu's dishes are checked, not just those of the shown sift.
std::vector<std::shared_ptr<SignatureDish>> AllDishesView::getSignatureDishImageArray() const {
    if (!signatureDishes) return {};
    return dishesMissingPictures(signatureDishes->signatureDishArray);
}

int AllDishesView::numberOfRows(kit::TableView&, int) { return static_cast<int>(dishRows.size()); }

std::shared_ptr<kit::TableViewCell> AllDishesView::cellForRow(kit::TableView&, kit::IndexPath path) {
    // The width comes from the screen width less the column, not from the table's frame.
    const float width = Context::current().screenWidth() - kSiftColumnWidth;
    return dishRow(width, dishRows[static_cast<size_t>(path.row)], std::weak_ptr<DishCellViewDelegate>(dishesViewDelegate));
}

void AllDishesView::didSelectRow(kit::TableView& table, kit::IndexPath path) { table.deselectRow(path, true); }

void AllDishesView::scrollViewDidScroll(kit::ScrollView& scrollView) {
    // Only the user's own scrolling moves the highlight; a scroll to a chosen classification
    // must not take it elsewhere.
    if (&scrollView != dishesTableView.get() || !(scrollView.isDragging() || scrollView.isDecelerating())) return;
    // Offsets below 0 are ignored. For example, an offset of 200 with 89-high rows gives row 2,
    // whose classification goes to the column.
    const float y = scrollView.contentOffset().y;
    if (y < 0) return;
    const size_t row = static_cast<size_t>(std::floor(y / kRowHeight));
    if (row < dishRows.size() && dishesSiftView) dishesSiftView->didFocusSignatureDish(dishRows[row]->dishesClassficationId);
}

// ---- my favourites ----

std::shared_ptr<MyFavouriteDishesView> MyFavouriteDishesView::initWithFrame(
    const kit::Rect& frame, std::weak_ptr<BaseDishesViewDelegate> delegate) {
    auto view = std::make_shared<MyFavouriteDishesView>(frame, std::move(delegate));
    // The inner frame keeps the given x but starts at y 0 in this view.
    const kit::Rect inner(frame.origin.x, 0, frame.size.width, frame.size.height);
    view->addEmptyDishesViewWithFrame(inner);
    view->addDishesTableWithFrame(inner);
    return view;
}

void MyFavouriteDishesView::addEmptyDishesViewWithFrame(const kit::Rect& frame) {
    Context& context = Context::current();
    emptyDishesView = std::make_shared<kit::View>(frame);
    emptyDishesView->backgroundColor = kit::Color::clear();
    auto picture = std::make_shared<kit::ImageView>(context.image("myEmptyDishesImage"));
    const kit::Size size = picture->frame().size;
    // The picture's bottom is placed at the screen's middle in this view's coordinates. For
    // example, a 568-high screen, a view at y 64 and a 100-high picture give y 120.
    picture->setFrame(kit::Rect((frame.size.width - size.width) / 2,
                                context.screenHeight() / 2 - this->frame().origin.y - size.height, size.width,
                                size.height));
    emptyDishesView->addSubview(picture);
    // Two 20-high lines follow, 8 under the picture.
    float y = picture->frame().maxY() + 8;
    for (const char* line : {"Yummy, yummy~", "做个有态度的吃货~"}) {
        auto label = std::make_shared<kit::Label>(kit::Rect(frame.origin.x, y, frame.size.width, 20));
        label->text = line;
        label->textAlignment = kit::TextAlignment::Center;
        label->font = kit::Font::system(15);
        label->textColor = kit::Color::gray();
        label->backgroundColor = kit::Color::clear();
        emptyDishesView->addSubview(label);
        y += 20;
    }
    addSubview(emptyDishesView);
}

void MyFavouriteDishesView::addDishesTableWithFrame(const kit::Rect& frame) {
    dishesTableView = std::make_shared<kit::TableView>(frame);
    dishesTableView->backgroundColor = kit::Color::clear();
    dishesTableView->separatorStyle = kit::TableViewSeparatorStyle::None;
    dishesTableView->rowHeight = kRowHeight;
    auto self = std::static_pointer_cast<MyFavouriteDishesView>(shared_from_this());
    dishesTableView->dataSource = std::static_pointer_cast<kit::TableViewDataSource>(self);
    dishesTableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(self));
    addSubview(dishesTableView);
}

void MyFavouriteDishesView::showViewWithDishesArray(std::vector<std::shared_ptr<SignatureDish>> dishes) {
    dishesDataExist = true;
    dishesDataSource = std::move(dishes);
    // An empty list shows the empty view, and the table reloads only when it is shown.
    const bool any = !dishesDataSource.empty();
    emptyDishesView->hidden = any;
    dishesTableView->hidden = !any;
    if (any) dishesTableView->reloadData();
}

void MyFavouriteDishesView::reloadDishesCellWithSignature(const std::shared_ptr<SignatureDish>& dish) {
    for (size_t n = 0; n < dishesDataSource.size(); ++n) {
        // Dishes are compared by pointer, so only that very object matches, and only its first row
        // reloads.
        if (dishesDataSource[n] != dish) continue;
        dishesTableView->reloadRows({{0, static_cast<int>(n)}});
        return;
    }
}

std::shared_ptr<kit::TableViewCell> MyFavouriteDishesView::cellForRow(kit::TableView&, kit::IndexPath path) {
    // Each row gets a new data source, so its picture flags are taken when the row is built.
    return dishRow(Context::current().screenWidth(),
                   std::make_shared<DishCellDataSource>(dishesDataSource[static_cast<size_t>(path.row)]),
                   std::weak_ptr<DishCellViewDelegate>(dishesViewDelegate));
}
