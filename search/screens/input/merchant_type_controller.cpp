/*
 * A two-level category picker. The controller owns a view, and the view owns a CustomPickerView;
 * the view is the picker's delegate and the controller is the view's delegate. Picking a sub row,
 * or a main row with fewer than two sub rows, sends a SelectedIndex up to the controller. The
 * controller forwards it to its own delegate and pops itself unless the data source is a local
 * tree. Reloading replaces the source on both the controller and the view.
 */
#include "search/screens/input/merchant_type_controller.h"

#include "context/auxiliary_func_alerts.h"
#include "context/skin_config_manage.h"
#include "context/context.h"

std::shared_ptr<MerchantTypeView> MerchantTypeView::initWithDataSource(
    std::shared_ptr<MerchantTypeDataSource> dataSource, std::weak_ptr<MerchantTypeViewDelegate> delegate) {
    // Made with make_shared first, because createPickerViewWithDataSource calls shared_from_this.
    auto view = std::make_shared<MerchantTypeView>();
    view->delegate_ = std::move(delegate);
    view->createPickerViewWithDataSource(std::move(dataSource));
    view->customPickerView_->reloadAllComponents();
    view->addSubview(view->customPickerView_);
    return view;
}

void MerchantTypeView::createPickerViewWithDataSource(std::shared_ptr<MerchantTypeDataSource> dataSource) {
    customPickerView_ = std::make_shared<CustomPickerView>(
        kit::Rect(0, 0, Context::current().screenWidth(), Context::current().screenHeight() - 45));
    customPickerView_->multipleTouchEnabled = false;
    customPickerView_->delegate = std::static_pointer_cast<MerchantTypeView>(shared_from_this());
    reloadWithDataSource(std::move(dataSource));
}

void MerchantTypeView::reloadWithDataSource(std::shared_ptr<MerchantTypeDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    customPickerView_->dataSource = dataSource_;
    // The first reload gives the picker its row counts before the default rows are selected; the
    // final reload redraws after the selection.
    customPickerView_->reloadAllComponents();
    if (dataSource_) {
        customPickerView_->selectRow(dataSource_->getDefaultSelectedForComponent(0), 0, true);
        customPickerView_->selectRow(dataSource_->getDefaultSelectedForComponent(1), 1, true);
    }
    customPickerView_->reloadAllComponents();
}

void MerchantTypeView::customPickerViewSelectMainIndex(CustomPickerView& picker, int mainIndex) {
    Context::current().addRecord("LAI");
    auto source = picker.dataSource.lock();
    // Without a source the count is 0, so the main pick is final.
    const int subRows = source ? source->getNumberOfRowsSubComponentWithMainIndex(mainIndex) : 0;
    // Changing the main row resets the sub selection.
    picker.setInternalSubIndex(-1);
    picker.setDefaultSubSelectIndex(0);
    // With two or more sub rows, the pick waits for a sub row; with 0 or 1, the main pick is final
    // with sub index 0.
    if (subRows >= 2) return;
    if (auto delegate = delegate_.lock()) delegate->selectIndexAction(SelectedIndex(mainIndex, 0));
}

void MerchantTypeView::customPickerViewSelectSubIndexWithMainIndex(CustomPickerView&, int subIndex, int mainIndex) {
    Context::current().addRecord("LAJ");
    if (auto delegate = delegate_.lock()) delegate->selectIndexAction(SelectedIndex(mainIndex, subIndex));
}

std::shared_ptr<MerchantTypeController> MerchantTypeController::initWithDataSouce(
    std::shared_ptr<MerchantTypeDataSource> dataSource, std::shared_ptr<MerchantTypeControllerProtocol> delegate) {
    auto controller = std::make_shared<MerchantTypeController>();
    controller->delegate_ = std::move(delegate);
    controller->dataSource_ = dataSource;
    // The controller is passed as the view's weak delegate.
    controller->merchantTypeView_ = MerchantTypeView::initWithDataSource(std::move(dataSource), controller);
    return controller;
}

void MerchantTypeController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(dataSource_ && dataSource_->isLocalTree() ? "更多分类" : "商户类型");
    if (auto* skin = Context::current().skin().get()) view()->backgroundColor = skin->bgColor();
    // Screen height minus 45, the same as the picker's height.
    merchantTypeView_->setFrame(kit::Rect(0, 0, Context::current().screenWidth(), Context::current().screenHeight() - 45));
    view()->addSubview(merchantTypeView_);
}

void MerchantTypeController::reloadWithdataSouce(std::shared_ptr<MerchantTypeDataSource> dataSource) {
    dataSource_ = dataSource;
    merchantTypeView_->reloadWithDataSource(std::move(dataSource));
}

void MerchantTypeController::selectIndexAction(const SelectedIndex& index) {
    // The delegate may pop this screen: keep it alive through the call.
    auto self = shared_from_this();
    if (delegate_) delegate_->filterFinishedWithMainIndex(index.mainIndex, index.subIndex);
    // For a local tree the screen stays open after the delegate call.
    if (dataSource_ && dataSource_->isLocalTree()) return;
    if (auto navigation = AuxiliaryFunc::mainNavigationController()) {
        // Pops only when this controller is on top, so it does not pop another screen if the
        // delegate has already navigated.
        if (navigation->topViewController().get() == this) navigation->popViewController(true);
    }
}
