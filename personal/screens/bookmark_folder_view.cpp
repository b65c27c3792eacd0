#include "personal/screens/bookmark_folder_view.h"

#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "context/skin_config_manage.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "personal/stores/bookmark_decoding.h"
#include "personal/stores/poi_book_mark.h"
#include "search/records/poi.h"

namespace {

const std::vector<std::shared_ptr<Poi>>* bookmarkedPlaces() {
    const auto& store = Context::current().poiBookMark();
    return store ? &store->recordArray() : nullptr;
}

}  // namespace

BookmarkFolderView::BookmarkFolderView(std::weak_ptr<BookmarkFolderViewDelegate> delegate)
    : delegate_(std::move(delegate)) {
    Context& c = Context::current();
    const kit::Rect frame(0, 0, c.screenWidth(), c.screenHeight() - 45);
    recordLabel_ = kit::make<kit::Label>(frame);
    baseTableView = kit::make<kit::TableView>(frame);
}

void BookmarkFolderView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& c = Context::current();
    setTitle(c.text("markedPoint"));
    if (SkinConfigManage* skin = c.skin().get()) view()->backgroundColor = skin->bgColor();
    baseTableView->separatorInset = {0, 0, 0, 0};
    baseTableView->dataSource = std::dynamic_pointer_cast<kit::TableViewDataSource>(shared_from_this());
    baseTableView->setDelegate(std::dynamic_pointer_cast<kit::TableViewDelegate>(shared_from_this()));
    recordLabel_->text = c.text("noBookmarkRecord") + ", " + c.text("noPoiBookmarkRecord");
    recordLabel_->numberOfLines = 0;
    recordLabel_->textAlignment = kit::TextAlignment::Center;
    recordLabel_->backgroundColor = kit::Color::clear();
    recordLabel_->hidden = true;
    view()->addSubview(recordLabel_);
    view()->addSubview(baseTableView);
}

void BookmarkFolderView::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    const auto* places = bookmarkedPlaces();
    const bool any = places && !places->empty();
    recordLabel_->hidden = any;
    baseTableView->hidden = !any;
    baseTableView->reloadData();
}

void BookmarkFolderView::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("TE");
}

void BookmarkFolderView::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("TEB");
}

int BookmarkFolderView::numberOfRows(kit::TableView&, int) {
    const auto* places = bookmarkedPlaces();
    return places ? static_cast<int>(places->size()) : 0;
}

std::shared_ptr<Poi> BookmarkFolderView::poiAtRow(int row) const {
    const auto* places = bookmarkedPlaces();
    if (!places || row < 0 || static_cast<size_t>(row) >= places->size()) return nullptr;
    return (*places)[places->size() - 1 - static_cast<size_t>(row)];
}

std::shared_ptr<kit::TableViewCell> BookmarkFolderView::cellForRow(kit::TableView& table, kit::IndexPath path) {
    static const std::string kIdentifier = "sectionsTableIdentifier";
    auto cell = table.dequeueReusableCell(kIdentifier);
    Context& c = Context::current();
    SkinConfigManage* skin = c.skin().get();
    if (!cell) {
        cell = kit::TableViewCell::create(kit::TableViewCellStyle::Subtitle, kIdentifier);
        cell->textLabel()->font = kit::Font::system(13);
        cell->detailTextLabel()->font = kit::Font::system(11);
        if (skin) cell->detailTextLabel()->textColor = skin->grayColor();
        auto selected = kit::make<kit::View>(cell->bounds());
        if (skin) selected->backgroundColor = skin->cellSelectedColor();
        cell->setSelectedBackgroundView(selected);
        cell->imageView()->image = c.image("ratingSelectedImage");
    }
    auto poi = poiAtRow(path.row);
    if (!poi) return cell;
    decodeBookmarkedPoi(*poi);
    cell->textLabel()->text = poi->aliasForBookmark.value_or(poi->name);
    cell->detailTextLabel()->text = poi->address.value_or("");
    return cell;
}

void BookmarkFolderView::didSelectRow(kit::TableView&, kit::IndexPath path) {
    auto poi = poiAtRow(path.row);
    // A place whose stored body does not read is not handed on half made.
    if (!poi || !readableBookmarkedPoi(*poi)) return;
    Context::current().addRecord("TEA");
    if (auto delegate = delegate_.lock()) delegate->didSelectPoi(poi);
}
