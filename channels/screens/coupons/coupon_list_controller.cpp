#include "channels/screens/coupons/coupon_list_controller.h"

#include <algorithm>

#include "channels/requests/coupon_list_request.h"
#include "channels/screens/channel_skin.h"
#include "channels/screens/coupons/coupon_detail_controller.h"
#include "kit/gfx/image.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/containers/table_view_cell.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "protocol/images/find_image_request.h"
#include "protocol/images/img_cache.h"
#include "search/records/poi.h"
#include "ui/base/view_helper.h"
#include "ui/images/image_view_animation.h"
#include "ui/lists/poi_no_result_view.h"
#include "ui/waiting/loading_animation_view.h"

// ---- data ----

std::shared_ptr<Coupon> CouponListDataSource::getCouponWithIndex(int index) const {
    if (index < 0 || index >= getCouponListCount()) return nullptr;
    return couponList[static_cast<size_t>(index)];
}

std::optional<std::string> CouponListDataSource::getDescriptionWithIndex(int index) const {
    auto coupon = getCouponWithIndex(index);
    return coupon ? coupon->couponDescription : std::nullopt;
}

std::optional<std::string> CouponListDataSource::getNumOfUsedPeopleWithIndex(int index) const {
    auto coupon = getCouponWithIndex(index);
    if (!coupon) return std::nullopt;
    return std::to_string(coupon->numOfUsedPeople()) + " 人使用";
}

std::shared_ptr<kit::Image> CouponListDataSource::getAbstractImageWithIndex(int index) const {
    auto coupon = getCouponWithIndex(index);
    const auto& cache = Context::current().imgCache();
    if (coupon && coupon->couponAbstractPicUrl && !coupon->couponAbstractPicUrl->empty() && cache)
        if (auto image = cache->getImageWithName(coupon->couponAbstractPicUrl)) return image;
    return Context::current().image("hotelPicLoadingImage");
}

// ---- view ----

std::shared_ptr<CouponListView> CouponListView::initWithFrame(const kit::Rect& frame,
                                                              std::weak_ptr<CouponListViewDelegate> delegate,
                                                              std::shared_ptr<CouponListDataSource> dataSource) {
    auto view = std::make_shared<CouponListView>(frame, std::move(delegate), std::move(dataSource));
    auto& table = *view->tableView_;
    table.dataSource = std::static_pointer_cast<kit::TableViewDataSource>(view);
    table.setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(view));
    table.scrollBottomDelegate = std::static_pointer_cast<UITableViewScrollDelegate>(view);
    table.setNeedFooterView(true);
    view->addSubview(view->tableView_);
    return view;
}

CouponListView::CouponListView(const kit::Rect& frame, std::weak_ptr<CouponListViewDelegate> delegate,
                               std::shared_ptr<CouponListDataSource> dataSource)
    : kit::View(frame), delegate(std::move(delegate)), dataSource(std::move(dataSource)) {
    tableView_ = std::make_shared<UITableViewPull>(kit::Rect(0, 0, frame.size.width, frame.size.height));
    tableView_->separatorStyle = kit::TableViewSeparatorStyle::None;
    tableView_->backgroundColor = kit::Color::clear();
    tableView_->rowHeight = kRowHeight;
}

void CouponListView::refreshCouponListViewWithDataSource(const std::shared_ptr<CouponListDataSource>& data) {
    if (!data) return;
    dataSource = data;
    tableView_->reloadData();
}

void CouponListView::reloadCellWithRow(int row) {
    const auto visible = tableView_->indexPathsForVisibleRows();
    if (dataSource && std::find(visible.begin(), visible.end(), kit::IndexPath{0, row}) != visible.end())
        dataSource->willReloadCell = true;
    tableView_->reloadRows({{0, row}});
}

int CouponListView::numberOfRows(kit::TableView&, int) { return dataSource ? dataSource->getCouponListCount() : 0; }

std::shared_ptr<kit::View> CouponListView::addCouponCellViewAtRow(int row) {
    const float width = tableView_->frame().size.width;
    auto content = std::make_shared<kit::View>(kit::Rect(0, 0, width, kRowHeight));
    auto text = std::make_shared<kit::Label>();
    text->text = dataSource->getDescriptionWithIndex(row).value_or("");
    text->font = kit::Font::system(15);
    text->numberOfLines = 0;
    const float textHeight = text->sizeThatFits({width - 106, 1e6f}).height;
    text->setFrame(kit::Rect(86, 11, width - 106, textHeight));
    content->addSubview(text);

    auto picture = std::make_shared<kit::ImageView>(kit::Rect(18, 11, 58, 58));
    if (dataSource->willReloadCell) setImageWithCurveEaseInAnimation(*picture, dataSource->getAbstractImageWithIndex(row));
    else picture->image = dataSource->getAbstractImageWithIndex(row);
    content->addSubview(picture);

    auto person = std::make_shared<kit::ImageView>(Context::current().image("xiaoRenImage"));
    const kit::Size icon = person->frame().size;
    person->setFrame(kit::Rect(86, kRowHeight - 10 - icon.height, icon.width, icon.height));
    content->addSubview(person);
    auto users = std::make_shared<kit::Label>();
    users->text = dataSource->getNumOfUsedPeopleWithIndex(row).value_or("");
    users->font = kit::Font::system(13);
    users->textColor = channelSkinColor(&SkinConfigManage::contentFontColor);
    const kit::Size usersSize = users->sizeThatFits({1e6f, 1e6f});
    users->setFrame(kit::Rect(person->frame().maxX() + 6, person->frame().origin.y - 1, usersSize.width, usersSize.height));
    content->addSubview(users);

    auto dashes = std::make_shared<kit::ImageView>(Context::current().image("xuXianImage"));
    const float dashHeight = dashes->frame().size.height;
    dashes->setFrame(kit::Rect(18, kRowHeight - dashHeight, width - 36, dashHeight));
    content->addSubview(dashes);
    return content;
}

std::shared_ptr<kit::TableViewCell> CouponListView::cellForRow(kit::TableView&, kit::IndexPath path) {
    auto cell = std::make_shared<kit::TableViewCell>();
    cell->setFrame(kit::Rect(0, 0, tableView_->frame().size.width, kRowHeight));
    cell->backgroundColor = kit::Color::whiteColor();
    auto selected = std::make_shared<kit::View>();
    selected->backgroundColor = channelSkinColor(&SkinConfigManage::cellSelectedColor);
    cell->setSelectedBackgroundView(selected);
    cell->contentView()->addSubview(addCouponCellViewAtRow(path.row));
    dataSource->willReloadCell = false;
    return cell;
}

std::shared_ptr<kit::View> CouponListView::viewForFooter(kit::TableView&, int) { return std::make_shared<kit::View>(); }

void CouponListView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    table.deselectRow(path, true);
    Context::current().addRecord("SKA");
    auto coupon = dataSource ? dataSource->getCouponWithIndex(path.row) : nullptr;
    auto owner = delegate.lock();
    if (coupon && owner) owner->cellClickedWithCoupon(coupon);
}

void CouponListView::scrollViewDidScroll(kit::ScrollView&) { tableView_->egoRefreshScrollViewDidScroll(); }

void CouponListView::scrollViewDidEndDragging(kit::ScrollView&, bool) { tableView_->egoRefreshScrollViewDidEndDragging(); }

void CouponListView::hasScrolledToBottom(UITableViewPull&) {
    if (auto owner = delegate.lock()) owner->actionScrolledToBottom();
    tableView_->reloadData();
}

void CouponListView::setFooterViewFrameY() { tableView_->addFooterViewIfNeededOrSetFooterViewFrameY(); }

void CouponListView::removeFooterView() { tableView_->removeFooterView(); }

void CouponListView::setNetErrorStatusWithText(const std::string& text) { tableView_->setNetErrorStatusWithText(text); }

void CouponListView::finishedLoading() {
    tableView_->egoRefreshScrollViewDataSourceDidFinishedLoading();
    tableViewFinishLoad();
}

void CouponListView::tableViewFinishLoad() { tableView_->finishLoad(); }

// ---- screen ----

CouponListController::CouponListController(std::shared_ptr<Poi> place) : poi(std::move(place)) {
    if (poi && !poi->couponList.empty()) {
        couponListDataSource = std::make_shared<CouponListDataSource>(poi->couponList);
    } else {
        couponListRequest = std::make_shared<CouponListRequest>();
        couponListRequest->poiId = poi ? poi->uuid : std::nullopt;
    }
    noResultView = std::make_shared<POINoResultView>(ViewHelper::getCommonPageFrame());
    noResultView->hidden = true;
}

CouponListController::~CouponListController() {
    if (couponListRequest) couponListRequest->cancelRequest();
    if (imageRequest) imageRequest->cancelRequest();
}

void CouponListController::addImageRequest() {
    if (imageRequest) return;
    std::weak_ptr<CouponListController> weak = std::static_pointer_cast<CouponListController>(shared_from_this());
    imageRequest = FindImageRequest::initWithDelegate(
        weak, [weak](FindImageRequest&, const std::optional<std::vector<uint8_t>>& data) {
            if (auto self = weak.lock()) self->imageRequestFinishedAction(data);
        });
    requestPictureUrlArray.clear();
    cellRowArray.clear();
}

void CouponListController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    Context& context = Context::current();
    auto self = std::static_pointer_cast<CouponListController>(shared_from_this());
    setTitle("优惠劵列表");
    addBgImageView("findBgImage");
    couponListView = CouponListView::initWithFrame(
        kit::Rect(0, 0, context.screenWidth(), context.screenHeight() - 20),
        std::weak_ptr<CouponListViewDelegate>(self), couponListDataSource);
    view()->addSubview(couponListView);
    noResultView->addTarget(self, &CouponListController::refreshButtonClicked);
    if (couponListDataSource && couponListDataSource->getCouponListCount() > 0) {
        couponListView->refreshCouponListViewWithDataSource(couponListDataSource);
        couponListView->finishedLoading();
        addImageRequest();
        initRequestPictureUrlArray();
        return;
    }
    if (!couponListRequest) return;
    couponListRequest->setDelegate(self, requestAction(self, &CouponListController::retrieveCouponRequestFinished));
    couponListRequest->sendRequest();
    addImageRequest();
    showLoading();
    view()->addSubview(noResultView);
}

void CouponListController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("SK");
}

void CouponListController::showLoading() {
    auto loading = Context::current().loadingAnimationView();
    if (!loading) return;
    loading->showLoadingView();
    if (loading->aiv()) view()->addSubview(loading->aiv());
}

void CouponListController::hideLoading() {
    if (auto loading = Context::current().loadingAnimationView()) loading->hideLoadingView();
}

bool CouponListController::isValidateResult(const std::shared_ptr<CouponListResult>& result) {
    return result && result->responseCode == 200 && !result->couponArray.empty();
}

void CouponListController::retrieveCouponRequestFinished(const std::shared_ptr<CouponListResult>& result) {
    if (isValidateResult(result)) {
        couponListDataSource = std::make_shared<CouponListDataSource>(result->couponArray);
        poi->couponList = result->couponArray;
        addImageUrlToArrayWithCouponList(result->couponArray);
        couponListView->refreshCouponListViewWithDataSource(couponListDataSource);
        couponListView->finishedLoading();
        if (static_cast<int64_t>(result->couponArray.size()) >= result->totalNum) couponListView->removeFooterView();
        else couponListView->setFooterViewFrameY();
    } else if (result && (result->responseCode == 200 || result->responseCode == 0)) {
        showErrorLabel(true, true);
    } else if (!result) {
        if (couponListDataSource && couponListDataSource->getCouponListCount() > 0)
            couponListView->setNetErrorStatusWithText(Context::current().text("xuNetError"));
        else
            showErrorLabel(true, false);
    }
    couponListView->tableViewFinishLoad();
    hideLoading();
}

void CouponListController::showErrorLabel(bool show, bool withNoResult) {
    noResultView->hidden = !show;
    couponListView->hidden = show;
    if (!show) return;
    if (withNoResult) noResultView->showNoResultViewWithTip(kNoCouponText);
    else noResultView->showView(false);
}

void CouponListController::refreshButtonClicked() {
    if (!couponListRequest) return;
    noResultView->hidden = true;
    couponListView->hidden = false;
    showLoading();
    couponListRequest->sendRequest();
}

void CouponListController::actionScrolledToBottom() {
    // The request has no pages: pulling asks for the same coupons again. A list that came
    // with the place has no request.
    if (couponListRequest) couponListRequest->sendRequest();
    else couponListView->tableViewFinishLoad();
}

void CouponListController::cellClickedWithCoupon(const std::shared_ptr<Coupon>& coupon) {
    if (auto* navigation = navigationController())
        navigation->pushViewController(std::make_shared<CouponDetailController>(coupon), true);
}

// ---- pictures ----

void CouponListController::initRequestPictureUrlArray() {
    if (couponListDataSource) addImageUrlToArrayWithCouponList(couponListDataSource->getCouponList());
}

void CouponListController::addImageUrlToArrayWithCouponList(const std::vector<std::shared_ptr<Coupon>>& coupons) {
    const auto& cache = Context::current().imgCache();
    const bool idle = requestPictureUrlArray.empty();
    for (size_t row = 0; row < coupons.size(); ++row) {
        const auto& url = coupons[row] ? coupons[row]->couponAbstractPicUrl : std::nullopt;
        if (!url || url->empty() || (cache && cache->imageIsExist(url))) continue;
        requestPictureUrlArray.push_back(*url);
        cellRowArray.push_back(static_cast<int>(row));
    }
    // A download running goes on to the next queued address by itself.
    if (idle && !requestPictureUrlArray.empty()) sendImageRequest();
}

void CouponListController::sendImageRequest() {
    if (requestPictureUrlArray.empty() || !imageRequest) return;
    imageRequest->setRequestUrl(requestPictureUrlArray.front());
    imageRequest->sendRequest();
}

void CouponListController::imageRequestFinishedAction(const std::optional<std::vector<uint8_t>>& data) {
    if (data && !cellRowArray.empty() && couponListView) couponListView->reloadCellWithRow(cellRowArray.front());
    if (!requestPictureUrlArray.empty()) requestPictureUrlArray.erase(requestPictureUrlArray.begin());
    if (!cellRowArray.empty()) cellRowArray.erase(cellRowArray.begin());
    if (!requestPictureUrlArray.empty()) sendImageRequest();
}
