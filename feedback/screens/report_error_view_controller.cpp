/*
 * Builds a page of error kinds for a place and routes a tap to the matching report.
 * ReportErrorView lays out three bordered tables of titled rows in a scroll view and turns a tap
 * into a type code. ReportErrorViewController is both the view's data source (showAddTel) and its
 * delegate. Duplicate and location reports are sent at once with a waiting overlay through one
 * reused request. Every other type pushes its own form. anyControllerPushed_ blocks a second push
 * until this page appears again.
 */
#include "feedback/screens/report_error_view_controller.h"

#include <algorithm>

#include "context/context.h"
#include "engine/map_engine.h"
#include "feedback/screens/errors/addr_no_exist_controller.h"
#include "feedback/screens/errors/other_error_view_controller.h"
#include "feedback/screens/errors/phone_error_controller.h"
#include "feedback/screens/errors/report_name_error_controller.h"
#include "feedback/screens/report_waiting.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/containers/scroll_view.h"
#include "kit/ui/containers/table_view_cell.h"
#include "ui/base/image_border_decorate_view.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"
#include "ui/lists/cell_table_view.h"
#include "ui/lists/table_cell_view_data_source.h"
#include "ui/lists/table_cell_view_factory.h"

ReportErrorView::ReportErrorView() : kit::View(ViewHelper::getCommonPageFrame()) {}
ReportErrorView::~ReportErrorView() = default;

std::shared_ptr<ReportErrorView> ReportErrorView::initWithDataSource(std::weak_ptr<ReportErrorViewDatasource> dataSource,
                                                                     std::weak_ptr<ReportErrorViewDelegate> delegate) {
    auto view = std::make_shared<ReportErrorView>();
    view->dataSource_ = std::move(dataSource);
    view->delegate_ = std::move(delegate);
    view->build();
    return view;
}

void ReportErrorView::build() {
    const kit::Rect page = frame();
    const float screenWidth = Context::current().screenWidth();
    scrollView_ = std::make_shared<kit::ScrollView>(kit::Rect{0, 0, page.size.width, page.size.height});
    scrollView_->showsVerticalScrollIndicator = false;
    scrollView_->showsHorizontalScrollIndicator = false;
    addSubview(scrollView_);

    auto source = dataSource_.lock();
    // The second row's title is fixed at build time, while typeOfRow asks showAddTel() again at
    // every tap.
    const bool addTel = source && source->showAddTel();
    titles_ = {std::vector<std::string>{"名称错误", addTel ? "添加电话" : "电话错误", "地点不存在", "地址错误"},
               std::vector<std::string>{"地点重复", "地图标注错误"}, std::vector<std::string>{"其他错误"}};

    auto self = std::static_pointer_cast<ReportErrorView>(shared_from_this());
    const kit::EdgeInsets common = ViewGenerator::getCommonTableEdgeInsets();
    const kit::EdgeInsets insets{common.top, common.left, common.bottom - 1.5f, common.right};
    // Each group's bordered table goes at y, then y moves past its bottom plus kGroupGap.
    float y = kGroupGap;
    for (size_t group = 0; group < titles_.size(); ++group) {
        auto data = std::make_shared<TableCellViewDataSource>();
        const auto& titles = titles_[group];
        for (size_t row = 0; row < titles.size(); ++row) {
            auto cell = TableCellViewFactory::createCellViewWithTitle(titles[row], nullptr);
            cell->setFrame({0, 0, screenWidth - 16, kRowHeight});
            // A separator goes under every row except the last of its group.
            if (row + 1 < titles.size()) ViewHelper::addHLineImageViewToBottom(*cell, screenWidth - 16);
            data->addCellView(cell);
        }
        auto table = std::make_shared<CellTableView>(kit::Rect{8 - insets.left, 0, screenWidth - 16, 0});
        ViewGenerator::setAttributesForTableView(*table, false);
        table->dataSource = data;
        table->setDelegate(self);
        table->sizeToFit();
        auto bordered = ViewHelper::getBorderedViewOf(table, insets);
        kit::Rect box = bordered->frame();
        box.origin.y = y;
        bordered->setFrame(box);
        scrollView_->addSubview(bordered);
        y = box.maxY() + kGroupGap;
        // Kept by group index so didSelectRow can recover the group from the tapped table.
        tables_[group] = table;
        tableDataSources_[group] = data;
    }
    const float lastBottom = y - kGroupGap;
    // Content is at least one point taller than the page, so the page always scrolls. A 600-high
    // page whose last table ends at 400 gets 601.
    scrollView_->setContentSize({page.size.width, std::max(page.size.height + 1, lastBottom + 1)});
}

// Only a CellTableView can report row heights; any other table gets nullopt.
std::optional<float> ReportErrorView::heightForRow(kit::TableView& table, kit::IndexPath path) {
    if (auto* cells = dynamic_cast<CellTableView*>(&table)) return cells->heightOfCellAtIndexPath(path);
    return std::nullopt;
}

// Group 0 row 1 is kAddPhone or kPhone depending on showAddTel(). Rows 2 and 3 yield plain 3 and
// 4, which must line up with the type constants. Group 1 counts up from kDuplicated and group 2
// from kOther.
int ReportErrorView::typeOfRow(int group, int row) {
    if (group == 0) {
        if (row == 0) return kName;
        if (row == 1) {
            auto source = dataSource_.lock();
            return source && source->showAddTel() ? kAddPhone : kPhone;
        }
        return row + 1;
    }
    return group == 1 ? row + kDuplicated : row + kOther;
}

// The row is deselected at once, and a table not found in tables_ is ignored. Type 3, for example,
// is recorded as "SJ3".
void ReportErrorView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    table.deselectRow(path, false);
    int group = -1;
    for (size_t i = 0; i < tables_.size(); ++i)
        if (tables_[i].get() == &table) group = static_cast<int>(i);
    if (group < 0) return;
    const int type = typeOfRow(group, path.row);
    Context::current().addRecord("SJ" + std::to_string(type));
    if (auto delegate = delegate_.lock()) delegate->itemClickedWithReportErrorType(type);
}

ReportErrorViewController::ReportErrorViewController(std::shared_ptr<Poi> poi)
    : poi(std::move(poi)), areaCode_(AreaCode::init()) {}

// A request still pending when the page is destroyed is cancelled.
ReportErrorViewController::~ReportErrorViewController() {
    if (reportErrorRequest_) reportErrorRequest_->cancelRequest();
}

// Gives an empty string when the place or its uuid is absent.
std::string ReportErrorViewController::poiUid() const { return poi && poi->uuid ? *poi->uuid : std::string(); }

void ReportErrorViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("我来报错");
    addBgImageView("findBgImage");
    auto self = std::static_pointer_cast<ReportErrorViewController>(shared_from_this());
    reportErrorView_ = ReportErrorView::initWithDataSource(std::static_pointer_cast<ReportErrorViewDatasource>(self),
                                                           std::static_pointer_cast<ReportErrorViewDelegate>(self));
    view()->addSubview(reportErrorView_);
}

void ReportErrorViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("SJ");
    // Cleared each time this page shows, for example after a pushed form is popped, so taps work
    // again.
    anyControllerPushed_ = false;
}

void ReportErrorViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("SJD");
}

// True when there is no place, no phone or an empty phone.
bool ReportErrorViewController::showAddTel() { return !poi || !poi->phoneNumber || poi->phoneNumber->empty(); }

// Looks up the city from the place's location, then its area code, so a code "010" gives "010-". A
// missing area code object, engine, place or code gives "".
std::string ReportErrorViewController::areaCodeText() const {
    const auto& engine = Context::current().mapEngine();
    if (!areaCode_ || !engine || !poi) return {};
    const int city = engine->getCityIdFromLonLat({poi->location.x, poi->location.y});
    const std::string code = areaCode_->getAreaCodeWithCityId(city).value_or("");
    return code.empty() ? code : code + "-";
}

void ReportErrorViewController::itemClickedWithReportErrorType(int type) {
    // The unsigned cast turns a negative type into a huge value, so one comparison rejects both
    // negatives and anything above kOther. Taps are also ignored while a form is pushed.
    if (anyControllerPushed_ || static_cast<unsigned>(type) > ReportErrorView::kOther) return;
    // These two kinds need no form and are sent straight away.
    if (type == ReportErrorView::kDuplicated || type == ReportErrorView::kLocation) {
        sendReportErrorRequestWithType(type);
        return;
    }
    std::shared_ptr<kit::ViewController> form;
    switch (type) {
        case ReportErrorView::kName: form = ReportNameErrorController::initWithPoi(poi); break;
        case ReportErrorView::kPhone: form = PhoneErrorController::initWithAreaCode(areaCodeText(), poiUid()); break;
        case ReportErrorView::kAddPhone: form = AddPhoneController::initWithAreaCode(areaCodeText(), poiUid()); break;
        case ReportErrorView::kMissing: form = AddrNoExistController::initWithPoiUid(poiUid()); break;
        case ReportErrorView::kAddress:
            form = AddrErrorController::initWithDefaultAddr(poi && poi->address ? *poi->address : "", poiUid());
            break;
        // Covers kOther and any in-range type not listed above.
        default: form = OtherErrorViewController::initWithPoiUUid(poiUid()); break;
    }
    kit::NavigationController* stack = navigationController();
    // Without a navigation stack nothing is pushed and the flag stays false.
    if (!stack) return;
    stack->pushViewController(form, true);
    anyControllerPushed_ = true;
}

// The waiting overlay is shown before sending. The request is created on first use and reused, so
// both kinds share one request and its requestFinished callback.
void ReportErrorViewController::sendReportErrorRequestWithType(int type) {
    auto self = std::static_pointer_cast<ReportErrorViewController>(shared_from_this());
    ReportWaiting::show(std::static_pointer_cast<LoadingAnimationViewDelegate>(self),
                        Context::current().text("reportErrorPrompt"));
    if (!reportErrorRequest_)
        reportErrorRequest_ = ReportErrorRequest::initWithPoiUUid(
            poiUid(), self, requestAction(self, &ReportErrorViewController::requestFinished));
    if (type == ReportErrorView::kDuplicated)
        reportErrorRequest_->sendAddressDuplicatedError();
    else
        reportErrorRequest_->sendLocationError();
}

void ReportErrorViewController::requestFinished(const std::shared_ptr<FeedbackResult>& result) {
    FeedbackRequest::commonHandleWithResult(result, navigationController());
}

// Closing the waiting overlay's backdrop cancels the request in flight.
void ReportErrorViewController::modalBlackBackGroundViewClosed() {
    if (reportErrorRequest_) reportErrorRequest_->cancelRequest();
}
