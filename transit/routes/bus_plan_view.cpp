/*
 * Lays out and refreshes the bus plan list and forwards taps to its delegate. initWithDataSource
 * places the top tip with the swap button at its right, then the table, then the bottom tip.
 * reload must run to fill them: it sizes the table to the plan count and moves the bottom tip
 * under the table. Taps go to a weakly held delegate and are dropped once that delegate is gone.
 */
#include "transit/routes/bus_plan_view.h"

#include "kit/ui/button.h"
#include "ui/ui_context.h"

std::shared_ptr<BusPlanView> BusPlanView::initWithDataSource(std::shared_ptr<BusPlanViewDataSourceImp> dataSource,
                                                             std::weak_ptr<BusPlanViewDelegate> delegate) {
    float width = UiContext::screenWidth();
    // The view's height is the screen height less 45 points.
    auto view = std::make_shared<BusPlanView>(kit::Rect{0, 0, width, UiContext::screenHeight() - 45});
    view->backgroundColor = kit::Color::white(0.92f);
    view->dataSource = std::move(dataSource);
    view->delegate = std::move(delegate);
    view->topTipLabel = std::make_shared<kit::Label>(kit::Rect{8, 0, width - 60, 40});
    view->topTipLabel->font = kit::Font::system(15);
    view->addSubview(view->topTipLabel);
    view->swapButton = kit::Button::create(kit::ButtonType::Custom, {width - 48, 4, 40, 32});
    view->swapButton->setBackgroundImage(UiContext::image("swapImg"));
    view->swapButton->addTarget(view, &BusPlanView::swapTapped, kit::ControlEventTouchUpInside);
    view->addSubview(view->swapButton);
    // The table starts at height 0 until reload sizes it.
    view->tableView = std::make_shared<kit::TableView>(kit::Rect{8, 44, width - 16, 0});
    // The view serves as its own table's delegate for row height and selection.
    view->tableView->setDelegate(std::static_pointer_cast<kit::TableViewDelegate>(view));
    view->addSubview(view->tableView);
    view->bottomTipLabel = std::make_shared<kit::Label>(kit::Rect{8, 0, width - 16, 30});
    view->bottomTipLabel->font = kit::Font::system(13);
    view->addSubview(view->bottomTipLabel);
    return view;
}

void BusPlanView::reload() {
    topTipLabel->text = dataSource ? dataSource->topTipText() : std::string();
    tableView->dataSource = dataSource ? dataSource->trafficPlanViewDataSource() : nullptr;
    float rows = dataSource ? static_cast<float>(dataSource->planCount()) : 0;
    // The table is exactly as tall as its rows; for example, 3 plans make it 201 points high.
    tableView->setFrame({8, 44, frame().size.width - 16, rows * 67});
    tableView->reloadData();
    std::string taxi = dataSource ? dataSource->bottomTipText() : std::string();
    bottomTipLabel->text = taxi;
    // The bottom tip is hidden when there is no taxi text.
    bottomTipLabel->hidden = taxi.empty();
    // With 3 plans the bottom tip sits at y = 44 + 201 + 8 = 253.
    bottomTipLabel->setFrame({8, 44 + rows * 67 + 8, frame().size.width - 16, 30});
}

void BusPlanView::didSelectRow(kit::TableView& table, kit::IndexPath path) {
    // Deselecting right away keeps the tapped row from staying highlighted.
    table.deselectRow(path, false);
    if (auto d = delegate.lock()) d->cellClickedAtIndex(path.row);
}

void BusPlanView::swapTapped() {
    if (auto d = delegate.lock()) d->swapButtonClicked();
}
