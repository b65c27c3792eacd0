/*
 * Turns a paged list answer into a table of merchant blocks and lets the screen page it.
 * BlockListDataSource keeps the loaded records and builds one block data source per record on
 * demand. BlockListView wraps each record's MerchantInfoView in a border and a gap inside its own
 * table cell, and appends cells only for records it has not shown yet. BlockListController sends
 * the request and feeds each answer into the data source. It adds the list view on the first
 * successful answer, asks for more pages when the footer is reached, and turns the address and
 * telephone taps into a route sheet or a caller.
 */
#include "channels/screens/merchants/block_list.h"

#include <algorithm>

#include "channels/records/data_list_result.h"
#include "channels/requests/data_list_request.h"
#include "channels/screens/channel_skin.h"
#include "context/auxiliary_func_alerts.h"
#include "context/context.h"
#include "engine/map_engine.h"
#include "kit/ui/controls/label.h"
#include "protocol/records/place_object.h"
#include "ui/base/find_view_helper.h"
#include "ui/base/image_border_decorate_view.h"
#include "ui/base/phone_caller.h"
#include "ui/base/screen_openers.h"
#include "ui/base/view_helper.h"
#include "ui/lists/cell_table_view.h"
#include "ui/lists/fit_size_table_view_cell.h"
#include "ui/lists/table_cell_view_data_source.h"
#include "ui/lists/table_cell_view_factory.h"
#include "ui/waiting/loading_animation_view.h"

// ---- data ----

void BlockListDataSource::setDataSourceWithResult(const std::shared_ptr<DataListResult>& result) {
    // Only the records are replaced. blockDataSources_ is kept, so block data already made for an
    // index stays at that index.
    merchantArray_ = result ? result->dataListArray : std::vector<std::shared_ptr<DataListItem>>{};
    totalNumOnServer_ = result ? result->totalNumberOnServer : 0;
}

// Negative indexes and indexes past the loaded records give null. A cached entry is returned as it
// is.
std::shared_ptr<MerchantInfoViewDataSource> BlockListDataSource::getMerchantViewDataSourceByIdx(int idx) {
    if (idx < 0) return nullptr;
    const auto index = static_cast<size_t>(idx);
    if (index < blockDataSources_.size()) return blockDataSources_[index];
    if (index >= merchantArray_.size()) return nullptr;
    // Every missing position up to the index is filled in order, so position n is always built
    // from record n. For example, with 2 cached and index 4 asked, entries 2, 3 and 4 are built.
    while (blockDataSources_.size() <= index) {
        const size_t n = blockDataSources_.size();
        blockDataSources_.push_back(makeBlockDataSource(merchantArray_[n], static_cast<int>(n)));
    }
    return blockDataSources_[index];
}

std::vector<std::shared_ptr<DataListItem>> BlockListDataSource::getSubResultArray(size_t location,
                                                                                  size_t length) const {
    if (location >= merchantArray_.size()) return {};
    // Clamping the length to the list size first keeps location + length from overflowing. With 10
    // records, location 3 and a length of SIZE_MAX, end is min(10, 3 + 10) = 10.
    const size_t end = std::min(merchantArray_.size(), location + std::min(length, merchantArray_.size()));
    return {merchantArray_.begin() + static_cast<std::ptrdiff_t>(location),
            merchantArray_.begin() + static_cast<std::ptrdiff_t>(end)};
}

// ---- view ----

BlockListView::BlockListView(const kit::Rect& frame, std::weak_ptr<BlockListDataSource> dataSource,
                             std::weak_ptr<MerchantInfoViewDelegate> actionDelegate, float headerHeight,
                             float footerHeight, float blockGap)
    : kit::View(frame), dataSource_(std::move(dataSource)), actionDelegate_(std::move(actionDelegate)),
      headerHeight_(headerHeight), footerHeight_(footerHeight), blockGap_(blockGap) {}

// Detaches the table's delegate and size callback, so the table cannot call back into a view being
// destroyed.
BlockListView::~BlockListView() {
    if (tableView_) {
        tableView_->tableDelegate.reset();
        tableView_->contentSizeChanged = nullptr;
    }
}

// shared_from_this below needs this view to be owned by a shared_ptr already, so setUp cannot run
// from the constructor.
void BlockListView::setUp(std::weak_ptr<UITableViewScrollDelegate> scrollDelegate) {
    addTopInfoView();
    const kit::Rect whole(0, 0, frame().size.width, frame().size.height);
    tableView_ = FindViewHelper::getCommonCellTableViewWithRect(whole, "findDetailBgImage");
    tableView_->showsVerticalScrollIndicator = true;
    tableView_->separatorStyle = kit::TableViewSeparatorStyle::None;
    tableView_->backgroundColor = kit::Color::clear();
    tableDataSource_ = std::make_shared<TableCellViewDataSource>();
    tableView_->dataSource = tableDataSource_;
    tableView_->tableDelegate = std::dynamic_pointer_cast<kit::TableViewDelegate>(shared_from_this());
    tableView_->scrollBottomDelegate = std::move(scrollDelegate);
    tableView_->setNeedFooterView(true);
    addSubview(tableView_);
    // The band was added before the table, which covers the whole frame. Bringing the band to the
    // front keeps it visible over the table.
    bringSubviewToFront(topLabelView_.get());
    tableView_->reloadData();
}

void BlockListView::addTopInfoView() {
    topLabelView_ = std::make_shared<kit::View>(kit::Rect(0, 0, frame().size.width, kTopBandHeight));
    topLabelView_->backgroundColor = kit::Color::whiteColor();
    addTopLabelTo(*topLabelView_);
    ViewHelper::addSawtoothHLineImageViewToBottom(*topLabelView_);
    addSubview(topLabelView_);
    // Records the band's frame, taken after the sawtooth line was added.
    lastViewRect_ = topLabelView_->frame();
}

void BlockListView::addTopLabelTo(kit::View& band) {
    // Starts at x 8 with no size. sizeToFit gives it the size of its text, and then the helper
    // places it within the band.
    auto label = std::make_shared<kit::Label>(kit::Rect(8, 0, 0, 0));
    auto ds = dataSource_.lock();
    // Without a data source the label is empty.
    label->text = ds ? ds->getTopLabelText() : "";
    label->font = kit::Font::system(13);
    label->textColor = channelSkinColor(&SkinConfigManage::contentFontColor);
    label->backgroundColor = kit::Color::clear();
    label->sizeToFit();
    label->setFrame(ViewHelper::getHCenterAlignRectWithOriginRect(label->frame(), band.frame()));
    band.addSubview(label);
}

void BlockListView::addBlocksToTable() {
    auto ds = dataSource_.lock();
    if (!ds) return;
    // Cells already made are skipped, so a refresh only appends. With 10 cells and 20 records,
    // blocks 10 to 19 are built. The table is assumed to hold nothing but block cells.
    const size_t made = tableDataSource_->cellCount();
    const size_t count = ds->getMerchantNumber();
    if (made >= count) return;
    kit::EdgeInsets insets = ViewHelper::getCommonEdgeInsets();
    insets.bottom = 1;
    // The block is 16 narrower than the table. Its border is shifted left by insets.left, so the
    // block itself starts at x 8, leaving 8 on each side.
    const float width = tableView_->frame().size.width - 16;
    for (size_t n = made; n < count; ++n) {
        const int idx = static_cast<int>(n);
        auto block = makeBlock(kit::Rect(0, 0, width, 0), ds->getMerchantViewDataSourceByIdx(idx), idx);
        // The tag equals the record index, the same key used by the three maps below.
        block->tag = idx;
        auto border = ViewHelper::getBorderedViewOf(block, insets);
        kit::Rect f = border->frame();
        f.origin = {8 - insets.left, 0};
        border->setFrame(f);
        tagToBorderViewDic_[idx] = border;
        blocks_[idx] = block;
        // The gap below a block belongs to its cell's content, so that a cell fitted to its
        // content after a block grew keeps it.
        auto holder = std::make_shared<kit::View>(
            kit::Rect(0, 0, tableView_->frame().size.width, f.size.height + blockGap_));
        // The holder is as wide as the table. Its height is the border's height plus blockGap_.
        holder->addSubview(border);
        holders_[idx] = holder;
        auto cell = TableCellViewFactory::createCellViewWithContentView(holder);
        cell->selectionStyle = kit::TableViewCellSelectionStyle::None;
        tableDataSource_->addCellView(cell);
    }
    // Reloads once, after all new cells have been appended.
    tableView_->reloadData();
}

std::shared_ptr<MerchantInfoView> BlockListView::blockAt(int idx) const {
    auto it = blocks_.find(idx);
    return it == blocks_.end() ? nullptr : it->second;
}

// Blocks are added before the pull refresh is ended. The footer stays only while the server
// reports more records, for example 20 loaded of 35.
void BlockListView::refreshList() {
    addBlocksToTable();
    tableView_->egoRefreshScrollViewDataSourceDidFinishedLoading();
    auto ds = dataSource_.lock();
    if (ds && ds->needRetrieveMore()) tableView_->addFooterViewIfNeededOrSetFooterViewFrameY();
    else tableView_->removeFooterView();
}

void BlockListView::finishLoad() { tableView_->finishLoad(); }

// The given text is ignored.
void BlockListView::setNetErrorStatusWithText(const std::string&) {
    tableView_->setNetErrorStatusWithText(Context::current().text("xuNetError"));
}

// A missing data source counts as an empty list.
bool BlockListView::listIsNull() const {
    auto ds = dataSource_.lock();
    return !ds || ds->getMerchantNumber() == 0;
}

// The height is read from the table's own cell at that path, so it follows the block's holder.
std::optional<float> BlockListView::heightForRow(kit::TableView&, kit::IndexPath path) {
    return tableView_->heightOfCellAtIndexPath(path);
}

// Forwards scrolling to the table's pull handling.
void BlockListView::scrollViewDidScroll(kit::ScrollView&) { tableView_->egoRefreshScrollViewDidScroll(); }

void BlockListView::scrollViewDidEndDragging(kit::ScrollView&, bool) { tableView_->egoRefreshScrollViewDidEndDragging(); }

// ---- screen ----

BlockListController::BlockListController(std::shared_ptr<BlockListDataSource> dataSource, std::string titleKey,
                                         Codes codes)
    : dataSource_(std::move(dataSource)), titleKey_(std::move(titleKey)), codes_(codes) {}

// Cancels a request still in flight, so no answer arrives for a screen that is going away.
BlockListController::~BlockListController() {
    if (request_) request_->cancelRequest();
}

// request_ must already be set, since it is used without a check. A map-centre place sets cx/cy, a
// chosen place sets x/y, and anything else, including null, leaves the coordinates alone.
void BlockListController::prepareRequest(const std::shared_ptr<PlaceObject>& specifyPlace) {
    if (specifyPlace && specifyPlace->poiSearchType == PlaceObject::kMapCenter) {
        request_->cx = specifyPlace->longitude;
        request_->cy = specifyPlace->latitude;
    } else if (specifyPlace && specifyPlace->poiSearchType == PlaceObject::kChosenPlace) {
        request_->x = specifyPlace->longitude;
        request_->y = specifyPlace->latitude;
    }
    Context& context = Context::current();
    if (context.mapEngine() && !context.selectedCity().empty()) {
        const int city = context.mapEngine()->getCityIdFromCityName(context.selectedCity());
        // The city is set only when the map engine finds an id above 0.
        if (city > 0) request_->c = city;
    }
}

void BlockListController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(Context::current().text(titleKey_));
    view()->backgroundColor = channelSkinColor(&SkinConfigManage::bgColor);
    if (request_) {
        std::weak_ptr<BlockListController> weak = selfAs<BlockListController>();
        // The callback holds a weak reference, so an answer arriving after the screen is gone does
        // nothing.
        request_->setDelegate(weak, [weak](const std::shared_ptr<RequestResult>& answer) {
            if (auto screen = weak.lock()) screen->requestFinishedAction(answer);
        });
    }
    // Does nothing when no request was set.
    sendNewRequest();
}

void BlockListController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    AuxiliaryFunc::moveMapToSelectedCityIfNesessary();
}

void BlockListController::viewDidAppear(bool animated) {
    // The record is added before the base call here, and after it in viewDidDisappear.
    Context::current().addRecord(codes_.shown);
    BaseViewController::viewDidAppear(animated);
}

void BlockListController::viewDidDisappear(bool animated) {
    Context::current().addRecord(codes_.hidden);
    BaseViewController::viewDidDisappear(animated);
}

// Hides the shared loading indicator and cancels the request before the base handles going back.
void BlockListController::leftButtonItemClicked(kit::Control* sender) {
    auto loadingView = Context::current().loadingAnimationView();
    if (loadingView && loadingView->isLoading()) loadingView->hideLoadingView();
    if (request_) request_->cancelRequest();
    BaseViewController::leftButtonItemClicked(sender);
}

void BlockListController::sendNewRequest() {
    if (!request_) return;
    loading_ = true;
    if (auto loadingView = Context::current().loadingAnimationView()) {
        loadingView->showLoadingView();
        if (loadingView->aiv()) view()->addSubview(loadingView->aiv());
    }
    // Makes the next successful answer take the first-page path: hide the indicator and add a list
    // view.
    firstTimeLoading_ = true;
    request_->sendNewRequest();
}

void BlockListController::popViewAndSendNewRequest() {
    if (auto main = AuxiliaryFunc::mainNavigationController()) main->popViewController(true);
    sendNewRequest();
}

// Skipped while a page is loading. It also stops once the loaded count reaches the server total,
// for example 20 of 20. loading_ is cleared again in requestFinishedAction.
void BlockListController::hasScrolledToBottom(UITableViewPull&) {
    if (loading_ || !request_) return;
    auto answer = request_->dataListResult();
    if (answer && static_cast<int64_t>(answer->dataListArray.size()) >= answer->totalNumberOnServer) return;
    loading_ = true;
    request_->sendRetriveMoreRequest();
}

void BlockListController::addListView() {
    Context& context = Context::current();
    // The list fills the screen's width and the screen's height minus 45.
    listView_ = makeListView(kit::Rect(0, 0, context.screenWidth(), context.screenHeight() - 45));
    view()->addSubview(listView_);
}

// The data source is updated only when the answer is a DataListResult. Success needs code 200 and
// at least one record.
void BlockListController::requestFinishedAction(const std::shared_ptr<RequestResult>& result) {
    if (listView_) listView_->finishLoad();
    loading_ = false;
    auto answer = std::dynamic_pointer_cast<DataListResult>(result);
    if (answer) dataSource_->setDataSourceWithResult(answer);
    Context& context = Context::current();
    auto loadingView = context.loadingAnimationView();
    std::string message;
    if (answer && answer->responseCode == 200 && !answer->dataListArray.empty()) {
        if (firstTimeLoading_) {
            if (loadingView) loadingView->hideLoadingView();
            addListView();
            firstTimeLoading_ = false;
        }
        // listView_ exists here, because firstTimeLoading_ is cleared only after addListView.
        listView_->refreshList();
        return;
    }
    // A non-200 code shows an alert with that code's description, or none when it is empty. An
    // answer that is not a DataListResult puts the net error text in the footer. A 200 answer with
    // no records sets no message.
    if (answer && answer->responseCode != 200) {
        message = AuxiliaryFunc::getResponseDesWithResponseCode(answer->responseCode).value_or("");
        AuxiliaryFunc::popAlertViewWithResponseCode(answer->responseCode, std::static_pointer_cast<kit::AlertViewDelegate>(selfAs<BlockListController>()),
                                                    message.empty() ? std::nullopt : std::optional(message));
    } else if (!answer) {
        message = context.text("netError");
        if (listView_) listView_->setNetErrorStatusWithText(message);
    }
    // A fail prompt appears only while the indicator is still loading, which is the case before
    // the first page succeeds.
    if (loadingView && loadingView->isLoading()) loadingView->showFailPrompt(message);
}

void BlockListController::alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) {
    const std::string message = alert.message();
    // For the session alerts, the resend callbacks are passed only when no list, or an empty one,
    // is shown. Otherwise nulls are passed, so the shown list stays.
    if (message == AuxiliaryFunc::languageText("reLogIn") || message == AuxiliaryFunc::languageText("logInAtTheSameTime")) {
        std::weak_ptr<BlockListController> weak = selfAs<BlockListController>();
        if (!listView_ || listView_->listIsNull()) {
            auto resend = [weak] {
                if (auto screen = weak.lock()) screen->sendNewRequest();
            };
            auto popAndResend = [weak] {
                if (auto screen = weak.lock()) screen->popViewAndSendNewRequest();
            };
            AuxiliaryFunc::handleSessionInvalid(message, buttonIndex, weak, resend, popAndResend, resend);
        } else {
            AuxiliaryFunc::handleSessionInvalid(message, buttonIndex, weak, nullptr, nullptr, nullptr);
        }
    } else if (message == AuxiliaryFunc::languageText("dataGetError")) {
        // A data error closes this screen.
        if (auto* navigation = navigationController()) navigation->popViewController(true);
    }
    // Every alert is unregistered, whichever branch ran.
    AuxiliaryFunc::unregisterAlertView(&alert);
}

void BlockListController::addressTableItemClicked(int idx) {
    Context& context = Context::current();
    // The record is added even when the index turns out to be invalid.
    context.addRecord(codes_.address);
    auto answer = request_ ? request_->dataListResult() : nullptr;
    // The index is checked against the request's current answer, not against the data source.
    if (!answer || idx < 0 || static_cast<size_t>(idx) >= answer->dataListArray.size()) return;
    auto place = routePlaceOf(answer->dataListArray[static_cast<size_t>(idx)]);
    const auto& openers = context.screenOpeners();
    if (place && openers && openers->showTrafficTypes) openers->showTrafficTypes(place);
}

void BlockListController::telTableItemClicked(int idx) {
    Context& context = Context::current();
    context.addRecord(codes_.telephone);
    auto block = dataSource_->getMerchantViewDataSourceByIdx(idx);
    auto tel = block ? block->telText() : std::nullopt;
    // Nothing happens without block data, a telephone text or a phone caller.
    if (!tel || !context.phoneCaller()) return;
    // The text is split at "|" and "/" with empty pieces dropped. If no number is left, no caller
    // is shown.
    auto numbers = splitPhoneNumbers(*tel);
    if (!numbers.empty()) context.phoneCaller()->showCallerWithPhoneNumbers(numbers, {});
}
