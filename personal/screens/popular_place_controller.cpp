/*
 * Runs the frequent places screen. The controller builds the data source and the table view, and
 * answers a row tap by pushing an address input made by the context's screen openers. It receives
 * the input's answer through setText, which writes the chosen place, saves the shared store,
 * reloads its row and pops back. currentPopularPlaceObject_ and currentCellIndex_ carry the tapped
 * row from didSelectRowAtIndexPath to setText, so setText expects a tap to have come first. A
 * success tip image stays for kSetSuccessTipSeconds and is removed by a timer that each new tip
 * and the destructor invalidate.
 */
#include "personal/screens/popular_place_controller.h"

#include "context/context.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/controls/image_view.h"
#include "personal/stores/popular_place_object_manager.h"
#include "ui/base/screen_openers.h"

PopularPlaceController::~PopularPlaceController() {
    // Invalidating stops a pending tip removal from firing after the screen is gone.
    if (setSuccessTipImageViewTimer_) setSuccessTipImageViewTimer_->invalidate();
}

std::shared_ptr<PopularPlaceController> PopularPlaceController::initWithCityId(int cityId) {
    // The factory makes the data source here; viewDidLoad makes one only if it is still missing,
    // so either path ends with a single data source whose delegate is this screen.
    auto screen = std::make_shared<PopularPlaceController>(cityId);
    screen->dataSource_ = PopularPlaceViewDataSource::initWithRightViewImageName(
        "right2WordsButtonImage", std::static_pointer_cast<PopularPlaceViewDataSourceDelegate>(screen));
    return screen;
}

void PopularPlaceController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(kTitle);
    // The views get weak delegates to this screen, and the data source is shared with the table
    // view, which holds it only weakly.
    auto self = std::static_pointer_cast<PopularPlaceController>(shared_from_this());
    if (!dataSource_)
        dataSource_ = PopularPlaceViewDataSource::initWithRightViewImageName(
            "right2WordsButtonImage", std::static_pointer_cast<PopularPlaceViewDataSourceDelegate>(self));
    popularPlaceView_ = PopularPlaceView::initWithFrame(view()->bounds(),
                                                        std::static_pointer_cast<PopularPlaceViewDelegate>(self),
                                                        dataSource_);
    popularPlaceView_->backgroundColor = kit::Color::whiteColor();
    view()->addSubview(popularPlaceView_);
}

void PopularPlaceController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("MW");
}

void PopularPlaceController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // The record may have changed on the route search screen meanwhile.
    if (popularPlaceView_) popularPlaceView_->tableView()->reloadData();
}

void PopularPlaceController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    Context::current().addRecord("MWC");
}

// Records the tap, then remembers the row and its place for setText; a row with no stored object
// or a context without an input opener ends here.
void PopularPlaceController::didSelectRowAtIndexPath(kit::IndexPath path) {
    Context& c = Context::current();
    c.addRecord("MWA");
    auto store = PopularPlaceObjectManager::sharedPopularPlaceObjectManager();
    auto place = store->getPopularPlaceObjectWithIndex(static_cast<size_t>(path.row));
    if (path.row < 0 || !place) return;
    currentCellIndex_ = path.row;
    currentPopularPlaceObject_ = place;
    const auto& openers = c.screenOpeners();
    if (!openers || !openers->makePopularPlaceAddrInput) return;
    // The input starts with the place's current text and answers this screen through
    // SetTextLocationProtocol.
    auto input = openers->makePopularPlaceAddrInput(
        std::static_pointer_cast<SetTextLocationProtocol>(std::static_pointer_cast<PopularPlaceController>(shared_from_this())),
        cityId_, place->addr);
    if (!input) return;
    input->hidesBottomBarWhenPushed = true;
    if (auto* nav = navigationController()) nav->pushViewController(input, true);
}

void PopularPlaceController::deleteButtonClickedWithIndex(int row) {
    Context::current().addRecord("MWB");
    auto store = PopularPlaceObjectManager::sharedPopularPlaceObjectManager();
    // A negative row never reaches the store.
    auto place = row >= 0 ? store->getPopularPlaceObjectWithIndex(static_cast<size_t>(row)) : nullptr;
    if (!place) return;
    // Only the text goes: the address and point stay in the archive.
    place->setAddr(std::string());
    store->save();
    if (popularPlaceView_) popularPlaceView_->reloadCellWithRow(row);
}

void PopularPlaceController::setText(const std::string& text, const std::optional<std::string>& address,
                                     kit::Point location) {
    if (currentPopularPlaceObject_) {
        currentPopularPlaceObject_->setAddr(text);
        currentPopularPlaceObject_->setAddr1(address);
        currentPopularPlaceObject_->setLocation(location);
    }
    // The store is saved and the remembered row redrawn even when no place was remembered.
    PopularPlaceObjectManager::sharedPopularPlaceObjectManager()->save();
    if (popularPlaceView_) popularPlaceView_->reloadCellWithRow(currentCellIndex_);
    showSetSuccessTipView();
    // Popping to this screen drops the pushed input and any screens above it.
    if (auto* nav = navigationController()) nav->popToViewController(this, true);
}

void PopularPlaceController::showSetSuccessTipView() {
    // Removing any earlier tip first keeps at most one tip and one timer alive.
    removeSetSuccessTipImageViewFromSuperview();
    Context& c = Context::current();
    setSuccessTipImageView_ = std::make_shared<kit::ImageView>(c.image("setSuccessTipImage"));
    const kit::Size size = setSuccessTipImageView_->frame().size;
    // Centred horizontally: on a 320-wide screen a 100-wide image starts at x 110; its bottom edge
    // sits 55 above the screen's bottom.
    setSuccessTipImageView_->setFrame(
        {(c.screenWidth() - size.width) / 2, c.screenHeight() - 45 - size.height - 10, size.width, size.height});
    view()->addSubview(setSuccessTipImageView_);
    std::weak_ptr<PopularPlaceController> weak = std::static_pointer_cast<PopularPlaceController>(shared_from_this());
    // The callback captures a weak pointer so a pending tip does not keep the screen alive.
    setSuccessTipImageViewTimer_ = kit::Timer::schedule(kSetSuccessTipSeconds, false, [weak](kit::Timer&) {
        if (auto screen = weak.lock()) screen->removeSetSuccessTipImageViewFromSuperview();
    });
}

void PopularPlaceController::removeSetSuccessTipImageViewFromSuperview() {
    // The timer's own callback ends up here too, so the timer is invalidated and released before
    // the view is removed.
    if (setSuccessTipImageViewTimer_) setSuccessTipImageViewTimer_->invalidate();
    setSuccessTipImageViewTimer_.reset();
    if (setSuccessTipImageView_) setSuccessTipImageView_->removeFromSuperview();
    setSuccessTipImageView_.reset();
}
