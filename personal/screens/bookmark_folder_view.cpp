#include "personal/screens/bookmark_folder_view.h"

#include "personal/stores/bookmark.h"
#include "search/records/poi.h"
#include "context/context.h"

namespace {

PoiBookMark* bookmarks() {
    return Context::current().poiBookMark().get();
}

}  // namespace

void BookmarkFolderView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(Context::current().text("markedPoint"));
    baseTableView = kit::make<kit::TableView>(
        kit::Rect(0, 0, Context::current().screenWidth(), Context::current().screenHeight() - 45));
    baseTableView->dataSource = std::dynamic_pointer_cast<kit::TableViewDataSource>(shared_from_this());
    baseTableView->setDelegate(std::dynamic_pointer_cast<kit::TableViewDelegate>(shared_from_this()));
    view()->addSubview(baseTableView);
}

void BookmarkFolderView::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    reloadRows();
}

void BookmarkFolderView::reloadRows() {
    baseTableViewDataSource.clear();
    recordIndexes_.clear();
    if (PoiBookMark* store = bookmarks()) {
        const auto& records = store->records();
        for (size_t i = records.size(); i-- > 0;) {
            baseTableViewDataSource.push_back(PoiBookMark::displayName(records[i]));
            recordIndexes_.push_back(i);
        }
    }
    if (baseTableView) baseTableView->reloadData();
}

void BookmarkFolderView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    table.deselectRow(path, true);
    PoiBookMark* store = bookmarks();
    if (!store || path.row < 0 || static_cast<size_t>(path.row) >= recordIndexes_.size()) return;
    const size_t index = recordIndexes_[static_cast<size_t>(path.row)];
    if (index >= store->records().size()) return;
    auto poi = PoiBookMark::poiWithRecord(store->records()[index]);
    if (!poi) return;
    Context::current().addRecord("TEA");
    if (auto d = delegate_.lock()) d->didSelectPoi(poi);
}
