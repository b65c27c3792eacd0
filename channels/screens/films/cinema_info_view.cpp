#include "channels/screens/films/cinema_info_view.h"

#include "context/context.h"
#include "kit/ui/containers/table_view.h"
#include "ui/base/view_helper.h"
#include "ui/lists/cell_table_view.h"
#include "ui/lists/fit_size_table_view_cell.h"
#include "ui/lists/table_cell_view_data_source.h"
#include "ui/lists/table_cell_view_factory.h"

CinemaInfoDataSourceImp::CinemaInfoDataSourceImp(std::shared_ptr<FilmNews> filmNews, std::optional<std::string> scope,
                                                 unsigned branchNum, int idx)
    : MerchantInfoViewDataSourceImp(filmNews, std::move(scope), branchNum, idx), filmNews_(std::move(filmNews)) {}

std::shared_ptr<FilmSession> CinemaInfoDataSourceImp::sessionAt(int day, int position) const {
    if (!filmNews_ || day < 0 || position < 0) return nullptr;
    const auto& days = filmNews_->filmSessionArray;
    if (static_cast<size_t>(day) >= days.size()) return nullptr;
    const auto& sessions = days[static_cast<size_t>(day)];
    return static_cast<size_t>(position) < sessions.size() ? sessions[static_cast<size_t>(position)] : nullptr;
}

int CinemaInfoDataSourceImp::getTimeCountByDayIdx(int day) {
    if (!filmNews_ || day < 0 || static_cast<size_t>(day) >= filmNews_->filmSessionArray.size()) return 0;
    return static_cast<int>(filmNews_->filmSessionArray[static_cast<size_t>(day)].size());
}

std::optional<std::string> CinemaInfoDataSourceImp::getTimeByDayIdx(int day, int position) {
    auto session = sessionAt(day, position);
    return session ? session->startTime : std::nullopt;
}

std::optional<std::string> CinemaInfoDataSourceImp::formatImageName(const std::optional<std::string>& version) {
    if (!version) return std::nullopt;
    if (*version == "3D") return "3DImage";
    if (*version == "iMax3D") return "iMax3DImage";
    if (*version == "DMax") return "DMaxImage";
    return std::nullopt;
}

std::shared_ptr<kit::Image> CinemaInfoDataSourceImp::getImageByDayIdx(int day, int position) {
    auto session = sessionAt(day, position);
    auto name = session ? formatImageName(session->version) : std::nullopt;
    return name ? Context::current().image(*name) : nullptr;
}

bool CinemaInfoDataSourceImp::isInSelectedByDayIdx(int day, int position) {
    auto session = sessionAt(day, position);
    return session && (session->flag & 0x100) != 0;
}

CinemaInfoView::CinemaInfoView(const kit::Rect& rect, const std::shared_ptr<MerchantInfoViewDataSource>& dataSource,
                               std::weak_ptr<MerchantInfoViewDelegate> delegate)
    : MerchantInfoView(Deferred{}, rect, dataSource, std::move(delegate), true) {
    build();
}

void CinemaInfoView::addExtraCellAtBottom() {
    showTimesView_ = std::make_shared<ShowTimesView>(
        kit::Rect(0, 0, rect_.size.width, 0), std::dynamic_pointer_cast<ShowTimesViewDataSource>(dataSource_));
    showTimesView_->setResizedListener(this);
    auto cell = TableCellViewFactory::createCellViewWithContentView(showTimesView_);
    cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
    ViewHelper::setBgView(*cell);
    ViewHelper::setSelectedView(*cell);
    addCellView(cell);
}

void CinemaInfoView::resized(kit::View& sender) {
    if (!dynamic_cast<ShowTimesView*>(&sender) || !tableView_) return;
    const kit::Rect before = tableView_->frame();
    tableView_->sizeToFit();
    tableView_->reloadData();
    const kit::Rect after = tableView_->frame();
    const kit::Rect oldFrame = frame();
    kit::Rect grown = oldFrame;
    grown.size.height += after.size.height - before.size.height;
    setFrame(grown);
    auto listener = resizedListener_.lock();
    if (!listener) return;
    if (listener->wantsOldFrame()) listener->resized(*this, oldFrame);
    else listener->resized(*this);
}
