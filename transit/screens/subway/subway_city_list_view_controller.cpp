/*
 * Shows the cities that have a subway map as a table under a tip label, and opens a city's subway
 * map screen when a row is tapped. viewDidLoad builds the tip first because the table's top is the
 * tip's bottom. It then fills baseTableViewDataSource from CitySubwayInfo and makes this
 * controller the table's data source and delegate. didSelectRow turns the row's city name into a
 * city id through the map engine and pushes a SubwayMapViewController for that id.
 */
#include "transit/screens/subway/subway_city_list_view_controller.h"

#include "context/skin_config_manage.h"
#include "engine/map_engine.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "transit/records/city_subway_info.h"
#include "transit/screens/subway/subway_screens.h"
#include "context/context.h"

SubwayCityListViewController::SubwayCityListViewController(bool needPopToRootView)
    : needPopToRootView(needPopToRootView) {}

// The label is built only on the first call, so repeated calls keep one label. The answer is its
// bottom: origin y 0 and a fitted height of 16 give 16.
float SubwayCityListViewController::addTipLabel() {
    if (!tipLabel_) {
        tipLabel_ = std::make_shared<kit::Label>();
        tipLabel_->text = Context::current().text("subwayCityListTip");
        tipLabel_->font = kit::Font::system(13);
        if (SkinConfigManage* skin = Context::current().skin().get()) tipLabel_->textColor = skin->contentFontColor();
        tipLabel_->sizeToFit();
        kit::Rect frame = tipLabel_->frame();
        frame.origin = {16, 0};
        tipLabel_->setFrame(frame);
    }
    return tipLabel_->frame().origin.y + tipLabel_->frame().size.height;
}

void SubwayCityListViewController::initDataSource() { baseTableViewDataSource = CitySubwayInfo().getSubwayCityArray(); }

void SubwayCityListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle(Context::current().text("subwayMap"));
    view()->backgroundColor = kit::Color::whiteColor();
    const float top = addTipLabel();
    baseTableView = std::make_shared<kit::TableView>(
        kit::Rect{0, top, Context::current().screenWidth(), Context::current().screenHeight() - 45});
    initDataSource();
    // The table takes the controller as a BaseViewController shared pointer, so the controller
    // must already be owned by a shared_ptr when its view loads.
    auto self = std::dynamic_pointer_cast<BaseViewController>(shared_from_this());
    baseTableView->dataSource = self;
    baseTableView->setDelegate(self);
    if (Context::current().iosVersion() >= 7) baseTableView->separatorInset = {0, 0, 0, 0};
    view()->addSubview(tipLabel_);
    view()->addSubview(baseTableView);
}

void SubwayCityListViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (kit::NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false, animated);
}

void SubwayCityListViewController::didSelectRow(kit::TableView& tableView, kit::IndexPath path) {
    tableView.deselectRow(path, true);
    // A negative row or one past the list's end does nothing.
    if (path.row < 0 || path.row >= static_cast<int>(baseTableViewDataSource.size())) return;
    MapEngine* engine = Context::current().mapEngine().get();
    if (!engine) return;
    // The list holds city names, and the map engine turns each into the id the subway screen is
    // made with.
    const int cityId = engine->getCityIdFromCityName(baseTableViewDataSource[static_cast<size_t>(path.row)]);
    auto subway = std::make_shared<SubwayMapViewController>(cityId);
    subway->hidesBottomBarWhenPushed = true;
    if (kit::NavigationController* nav = navigationController()) nav->pushViewController(subway, true);
}
