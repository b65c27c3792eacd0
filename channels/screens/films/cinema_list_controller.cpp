#include "channels/screens/films/cinema_list_controller.h"

#include "channels/records/channel_records.h"
#include "channels/requests/channel_list_requests.h"
#include "ui/lists/cell_table_view.h"

std::shared_ptr<MerchantInfoViewDataSource> CinemaListDataSourceImp::makeBlockDataSource(
    const std::shared_ptr<DataListItem>& record, int idx) {
    return std::make_shared<CinemaInfoDataSourceImp>(std::dynamic_pointer_cast<FilmNews>(record), std::nullopt, 0, idx);
}

CinemaListView::CinemaListView(const kit::Rect& frame, std::weak_ptr<BlockListDataSource> dataSource,
                               std::weak_ptr<MerchantInfoViewDelegate> delegate)
    : BlockListView(frame, std::move(dataSource), std::move(delegate), 32, 0, 10) {}

std::shared_ptr<CinemaListView> CinemaListView::initWithFrame(const kit::Rect& frame,
                                                              std::weak_ptr<BlockListDataSource> dataSource,
                                                              std::weak_ptr<BlockListController> delegate) {
    auto view = std::make_shared<CinemaListView>(frame, std::move(dataSource), delegate);
    view->setUp(delegate);
    return view;
}

std::shared_ptr<MerchantInfoView> CinemaListView::makeBlock(
    const kit::Rect& rect, const std::shared_ptr<MerchantInfoViewDataSource>& dataSource, int) {
    auto block = std::make_shared<CinemaInfoView>(rect, dataSource, actionDelegate_);
    block->addResizeListener(std::dynamic_pointer_cast<CinemaListView>(shared_from_this()));
    return block;
}

std::shared_ptr<CinemaInfoView> CinemaListView::cinemaBlockAt(int idx) const {
    return std::dynamic_pointer_cast<CinemaInfoView>(blockAt(idx));
}

void CinemaListView::resized(kit::View& block, const kit::Rect& oldFrame) {
    const float contentHeight = tableView_->contentSize().height;
    const float delta = block.frame().size.height - oldFrame.size.height;
    for (auto* views : {&tagToBorderViewDic_, &holders_}) {
        auto it = views->find(block.tag);
        if (it == views->end()) continue;
        kit::Rect f = it->second->frame();
        f.size.height += delta;
        it->second->setFrame(f);
    }
    tableView_->allCellsSizeToFit();
    tableView_->reloadData();
    if (tableView_->contentSize().height != contentHeight) {
        tableView_->setFooterViewFrameY();
    } else if (!tableHasAddObserver_) {
        // The table has not taken its new height yet: the footer follows its first change.
        tableHasAddObserver_ = true;
        std::weak_ptr<CinemaListView> weak = std::dynamic_pointer_cast<CinemaListView>(shared_from_this());
        tableView_->contentSizeChanged = [weak](kit::ScrollView&) {
            auto view = weak.lock();
            if (!view) return;
            view->tableView_->setFooterViewFrameY();
            view->tableView_->contentSizeChanged = nullptr;
            view->tableHasAddObserver_ = false;
        };
    }
}

CinemaListController::CinemaListController(std::string mvuid, std::string flt, std::string titleText,
                                           kit::Point location, std::shared_ptr<PlaceObject> specifyPlace)
    : BlockListController(std::make_shared<CinemaListDataSourceImp>(titleText), "cinemaList",
                          {"FU", "FUD", "FUB", "FUC"}),
      mvuid(std::move(mvuid)), flt(std::move(flt)), titleText(std::move(titleText)), location(location),
      specifyPlace(std::move(specifyPlace)) {
    if (this->mvuid.empty()) return;
    auto request = std::make_shared<FilmNewsRequest>();
    request->setSelLocation(location);
    request->setMvuid(this->mvuid);
    if (!this->flt.empty()) request->setFlt(this->flt);
    request_ = request;
    prepareRequest(this->specifyPlace);
}

std::shared_ptr<BlockListView> CinemaListController::makeListView(const kit::Rect& frame) {
    return CinemaListView::initWithFrame(frame, dataSource_, selfAs<BlockListController>());
}

std::shared_ptr<PlaceObject> CinemaListController::routePlaceOf(const std::shared_ptr<DataListItem>& record) {
    auto cinema = std::dynamic_pointer_cast<FilmNews>(record);
    if (!cinema) return nullptr;
    auto place = std::make_shared<PlaceObject>(cinema->poiName, cinema->location);
    place->setAddress(cinema->addressText());
    return place;
}
