/*
 * Builds the add-alarm screen: a two-row table that chooses search by stop or by line, framed by a
 * border, with a column of tips stacked below it. viewDidLoad lays out the table first and uses
 * its bottom to place the tips. Each tip label returns its bottom so the next one sits 7 points
 * lower. Selecting a row records an event and pushes a bus-line search screen for the current city
 * with the matching search type.
 */
#include "transit/screens/alarms/bus_alarm_add_view_controller.h"

#include "engine/map_engine.h"
#include "kit/ui/controls/image_view.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "transit/requests/bus_line_request.h"
#include "transit/screens/buslines/busline_input_controller.h"
#include "context/context.h"
#include "ui/base/view_generator.h"
#include "ui/base/view_helper.h"

void BusAlarmAddViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(Context::current().text("addBusAlarm"));
    // The tips start 7 points below the table border's bottom.
    addPromptViewWithY(addTableView() + 7);
}

float BusAlarmAddViewController::addTableView() {
    // Row order is tied to didSelectRow: row 0 searches stops and row 1 searches lines, so
    // reordering here means changing both.
    baseTableViewDataSource = {kByStation, kByLine};
    const float rows = static_cast<float>(baseTableViewDataSource.size());
    // The table is inset 8 points on each side and is exactly tall enough for its two rows,
    // kRowHeight × 2.
    baseTableView = std::make_shared<kit::TableView>(
        kit::Rect{8, 11, Context::current().screenWidth() - 16, kRowHeight * rows});
    ViewGenerator::setAttributesForTableView(*baseTableView, false);
    // shared_from_this requires the controller to be owned by a shared_ptr by the time viewDidLoad
    // runs.
    auto self = std::dynamic_pointer_cast<BaseViewController>(shared_from_this());
    baseTableView->dataSource = self;
    baseTableView->setDelegate(self);
    auto border = ViewGenerator::getBorderViewForView(baseTableView, ViewGenerator::getCommonTableEdgeInsets());
    view()->addSubview(border);
    const kit::Rect frame = border->frame();
    // Answers the bottom of the border view, not of the table inside it.
    return frame.origin.y + frame.size.height;
}

std::shared_ptr<kit::TableViewCell> BusAlarmAddViewController::cellForRow(kit::TableView&, kit::IndexPath path) {
    auto cell = kit::TableViewCell::create();
    if (path.row >= 0 && path.row < static_cast<int>(baseTableViewDataSource.size()))
        cell->textLabel()->text = baseTableViewDataSource[static_cast<size_t>(path.row)];
    // Only rows after the first get a top separator line.
    if (path.row > 0) ViewHelper::addTopSeparatorLineToView(*cell, Context::current().screenWidth() - 16);
    ViewHelper::setSelectedView(*cell);
    return cell;
}

void BusAlarmAddViewController::didSelectRow(kit::TableView& tableView, kit::IndexPath path) {
    tableView.deselectRow(path, true);
    if (path.row == 0) {
        Context::current().addRecord("TTA");
        p_pushBuslineInputController(BusLineRequest::kStopsByName);
    } else if (path.row == 1) {
        Context::current().addRecord("TTB");
        p_pushBuslineInputController(BusLineRequest::kLinesByName);
    }
}

void BusAlarmAddViewController::p_pushBuslineInputController(int searchType) {
    Context& context = Context::current();
    // The city id is -1 when there is no map engine.
    const int city = context.mapEngine() ? context.mapEngine()->getCurrentCityId() : -1;
    auto input = BuslineInputController::initWithCityId(city, searchType, 1);
    input->hidesBottomBarWhenPushed = true;
    if (kit::NavigationController* nav = navigationController()) nav->pushViewController(input, true);
}

void BusAlarmAddViewController::addPromptViewWithY(float y) {
    // Each tip sits at x = 8, and y advances by the label's fitted height plus 7.
    for (const char* tip : {"设置闹铃需要打开GPS定位系统", "设置闹铃不会消耗网络流量",
                            "乘坐地铁时GPS信号较弱，请慎用公交闹铃", "闹铃打开时，关闭GPS会导致闹铃无法使用",
                            "关闭软件公交闹铃将停止运行"})
        y = addLabelWithText(tip, {8, y}) + 7;
}

float BusAlarmAddViewController::addLabelWithText(const std::string& text, kit::Point origin) {
    auto label = std::make_shared<kit::Label>();
    label->text = text;
    label->font = kit::Font::system(15);
    label->textColor = kit::Color::gray();
    label->backgroundColor = kit::Color::clear();
    // sizeToFit runs before setFrame so the label keeps its fitted size at the given origin.
    label->sizeToFit();
    label->setFrame({origin, label->frame().size});
    view()->addSubview(label);
    return origin.y + label->frame().size.height;
}

void BusAlarmAddViewController::viewDidAppear(bool animated) {
    Context::current().addRecord("TT");
    BaseViewController::viewDidAppear(animated);
}

void BusAlarmAddViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("TTC");
}
