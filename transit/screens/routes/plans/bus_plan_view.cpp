/*
 * Builds the bus plan list in code: a background in the skin colour, a header with the tip label
 * and the swap button over a shadow strip, and a bordered table. reload takes the table source,
 * the footer and the tip text from the data source, then sizes the border to the plan count. Row
 * taps and the swap button go to the weak delegate.
 */
#include "transit/screens/routes/plans/bus_plan_view.h"

#include "context/skin_config_manage.h"
#include "kit/ui/controls/button.h"
#include "kit/ui/controls/image_view.h"
#include "ui/labels/label_img_view.h"
#include "context/context.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"

std::shared_ptr<BusPlanView> BusPlanView::initWithDataSource(std::shared_ptr<BusPlanViewDataSourceImp> dataSource,
                                                             std::weak_ptr<BusPlanViewDelegate> delegate) {
    // The view is 43 points shorter than the screen; on 568 points it is 525 tall.
    const float width = Context::current().screenWidth(), height = Context::current().screenHeight() - 45 + 2;
    auto view = std::make_shared<BusPlanView>(kit::Rect{0, 0, width, height});
    view->dataSource = std::move(dataSource);
    view->delegate = std::move(delegate);
    view->bgView = kit::make<kit::View>(kit::Rect(0, 0, width, height));
    if (auto* skin = Context::current().skin().get()) view->bgView->backgroundColor = skin->bgColor();
    view->addSubview(view->bgView);
    view->p_addTopTipview();

    view->tableView = kit::make<kit::TableView>(kit::Rect(8, kTableY, width - 16, Context::current().screenHeight() - kTableY));
    view->tableView->backgroundColor = kit::Color::clear();
    view->tableView->separatorStyle = kit::TableViewSeparatorStyle::None;
    if (Context::current().iosVersion() >= 7) view->tableView->separatorInset = {0, 0, 0, 0};
    view->tableView->bounces = false;
    // The table's data source is set only in reload, which runs at the end, once the table and
    // border exist.
    view->tableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(view));
    view->borderView = ViewGenerator::getBorderViewForView(view->tableView, kit::EdgeInsets{4, 3, 3, 3});
    view->bgView->addSubview(view->borderView);
    view->reload();
    return view;
}

void BusPlanView::p_addTopTipview() {
    const float width = frame().size.width;
    auto header = kit::make<kit::View>(kit::Rect(0, 0, width, kHeaderHeight));
    header->backgroundColor = ViewHelper::getUIColorOfRGBColor(kHeaderColor);
    topTipLabel = kit::make<kit::Label>(kit::Rect(15, 14, width - 66, 20));
    topTipLabel->backgroundColor = kit::Color::clear();
    topTipLabel->lineBreakMode = kit::LineBreakMode::TruncateTail;
    topTipLabel->font = kit::Font::system(14);
    header->addSubview(topTipLabel);
    // A weak capture, so the button's handler doesn't keep the view alive; shared_from_this works
    // because initWithDataSource made the view with make_shared.
    std::weak_ptr<BusPlanView> weak = std::static_pointer_cast<BusPlanView>(shared_from_this());
    swapButton = ViewHelper::getButtonWithImageName("交换起终点", [weak](kit::Button&) {
        if (auto self = weak.lock()) self->swapTapped();
    });
    swapButton->backgroundColor = kit::Color::clear();
    kit::Size size = swapButton->frame().size;
    // Right-aligned at the header's top, keeping the image's own size.
    swapButton->setFrame(kit::Rect(width - size.width, 0, size.width, size.height));
    header->addSubview(swapButton);
    bgView->addSubview(header);
    bgView->addSubview(ViewHelper::getShadowImageView(kit::Rect(0, kHeaderHeight, width, 5)));
}

void BusPlanView::p_setFooter() {
    const std::string tip = dataSource ? dataSource->bottomTipText() : std::string();
    // With no tip text, any earlier footer is removed.
    if (tip.empty()) {
        tableView->setTableFooterView(nullptr);
        return;
    }
    const float width = tableView->frame().size.width;
    // A 25-point row with the taxi image left of the text, as wide as the table.
    auto footer = LabelImgView::create(kit::Rect(0, 0, width, kFooterHeight), {}, "", tip,
                                       Context::current().image("taxiImage"), LabelImgView::kImageLeftTextRight, false, 8);
    footer->setContentEdgeInset({5, 15, 0, 8});
    footer->resetFrameForSubView();
    tableView->setTableFooterView(footer);
}

void BusPlanView::p_resetBorderView() {
    const float rows = dataSource ? static_cast<float>(dataSource->planCount()) : 0;
    kit::Rect frame = borderView->frame();
    // With 3 plans the border is 209 tall; the footer's height is not counted.
    frame.size.height = rows * kRowHeight + 8;
    borderView->setFrame(frame);
}

void BusPlanView::reload() {
    // The source is read again on each call, so a result set on the data source shows after
    // reload.
    tableView->dataSource = dataSource ? dataSource->trafficPlanViewDataSource() : nullptr;
    p_setFooter();
    tableView->hidden = false;
    tableView->reloadData();
    topTipLabel->text = dataSource ? dataSource->topTipText() : std::string();
    p_resetBorderView();
}

void BusPlanView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    table.deselectRow(path, false);
    // The row number becomes the plan index that the delegate uses for the detail screen.
    if (auto d = delegate.lock()) d->cellClickedAtIndex(path.row);
}

void BusPlanView::swapTapped() {
    if (auto d = delegate.lock()) d->swapButtonClicked();
}
