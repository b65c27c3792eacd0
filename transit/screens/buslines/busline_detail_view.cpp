/*
 * Shows one bus line: a table of its stops under a header with name, length and service time, and
 * a bottom bar with alarm, bookmark and share buttons. buildBarAndTable creates the bar and table
 * once, from initWithBusline or from viewDidLoad. A highlighted stop index, set from a stop name,
 * a row tap or a map tip, colours one row red and sets the first scroll. Row taps and the map
 * button push a map view, at most once until the screen disappears. The alarm button opens a stop
 * picker whose choice becomes a new alarm.
 */
#include "transit/screens/buslines/busline_detail_view.h"

#include <algorithm>
#include <cstdio>

#include "context/auxiliary_func_alerts.h"
#include "context/location_manager.h"
#include "context/skin_config_manage.h"
#include "kit/runloop/run_loop.h"
#include "kit/ui/base/animator.h"
#include "kit/ui/base/application.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/containers/navigation_controller.h"
#include "kit/ui/base/window.h"
#include "personal/stores/traffic_bookmark.h"
#include "transit/stores/alarm_manager.h"
#include "transit/records/alarm_entry.h"
#include "transit/screens/alarms/alarm_station_mask_view_with_table.h"
#include "transit/screens/routes/details/traffic_result_on_map_view.h"
#include "context/context.h"
#include "ui/base/view_helper.h"
#include "transit/screens/buslines/bus_line_view_helper.h"

namespace {

// The stop names that mark a stop are cut before the first of these.
constexpr const char* kStopSuffixes[] = {"(公交站)", "(公车站)", "(地铁站)"};

}  // namespace

BuslineDetailView::BuslineDetailView(std::shared_ptr<BusLine> line) : busline(std::move(line)) {}

std::shared_ptr<BuslineDetailView> BuslineDetailView::initWithBusline(std::shared_ptr<BusLine> line) {
    // Built inside a shared_ptr first, because buildBarAndTable needs shared_from_this.
    auto screen = std::make_shared<BuslineDetailView>(std::move(line));
    screen->buildBarAndTable();
    return screen;
}

void BuslineDetailView::buildBarAndTable() {
    // Makes the second call, from viewDidLoad, do nothing.
    if (buttonsView_) return;
    const float width = Context::current().screenWidth();
    const float height = Context::current().screenHeight();
    std::vector<std::shared_ptr<ButtonProperty>> buttons = {
        ButtonProperty::buttonPropertyWithTitle("闹铃", "alarmImage", "blackBgImage", ""),
        bookmarkButtonProperty(isBookmarked()),
        ButtonProperty::buttonPropertyWithTitle("分享", "sendMessageButtonImage", "blackBgImage", "")};
    // The bar is 45 high with its top at height − 89.
    buttonsView_ = ButtonsView::create({0, height - 90 + 1, width, 45}, std::static_pointer_cast<ButtonsViewDelegate>(self()),
                                       buttons, kit::Color::whiteColor());
    baseTableView = std::make_shared<kit::TableView>(kit::Rect{0, 0, width, height - 45});
}

std::shared_ptr<BuslineDetailView> BuslineDetailView::self() {
    return std::static_pointer_cast<BuslineDetailView>(shared_from_this());
}

std::shared_ptr<ButtonProperty> BuslineDetailView::bookmarkButtonProperty(bool bookmarked) {
    // Builds the middle bar button, which reloadViewWithIndex(1, …) swaps between these two forms.
    return bookmarked ? ButtonProperty::buttonPropertyWithTitle("取消收藏", "cancelBookmarkImage", "blackBgImage", "")
                      : ButtonProperty::buttonPropertyWithTitle("收藏", "bookMarkButtonImage", "blackBgImage", "");
}

bool BuslineDetailView::isBookmarked() const {
    Context& c = Context::current();
    // False without a bookmark store or a line.
    if (!c.trafficBookMark() || !busline) return false;
    return c.trafficBookMark()->hasBookmarkRecord(busline);
}

std::string BuslineDetailView::getTitleInfo() const {
    if (!busline) return {};
    // Length and service time joined by a wide gap; a missing part becomes an empty string.
    return busline->totalLengthInfo.value_or("") + "          " + Context::current().text("operationTime") + " " +
           busline->serviceTime.value_or("");
}

void BuslineDetailView::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Screens that make it with the plain constructor get the bar and table here.
    buildBarAndTable();
    setTitle(Context::current().text("busLineDetail"));
    SkinConfigManage* skin = Context::current().skin().get();
    const kit::Color background = skin ? skin->bgColor() : kit::Color::rgb(0xEBEBEB);
    view()->backgroundColor = background;
    setRightMapButton();
    const std::string cancel = Context::current().text("cancel");
    // A share sheet with a single send-message button besides cancel.
    operateShareSheet_ = kit::ActionSheet::create("", std::static_pointer_cast<kit::ActionSheetDelegate>(self()),
                                                  &cancel, nullptr, {Context::current().text("sendMessage")});
    auto me = std::static_pointer_cast<BaseViewController>(self());
    baseTableView->dataSource = me;
    baseTableView->setDelegate(me);
    baseTableView->backgroundColor = background;
    baseTableView->separatorStyle = kit::TableViewSeparatorStyle::None;
    view()->addSubview(baseTableView);
    Context& c = Context::current();
    if (c.trafficRecentBrowser() && busline) c.trafficRecentBrowser()->addRecord(busline);
    view()->addSubview(buttonsView_);
    const std::string info = getTitleInfo();
    // The header is 40 high without info. Otherwise it is the info text's height measured at
    // screen width − 16, capped at 100, plus 40.
    heightForHeader_ = 40;
    if (!info.empty()) {
        const kit::Size size = kit::Application::shared().textMeasurer().measureInBox(
            info, kit::Font::system(13), {Context::current().screenWidth() - 16, 100});
        heightForHeader_ = size.height + 40;
    }
}

void BuslineDetailView::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    moveTableviewToShowSelectIndexPath();
}

void BuslineDetailView::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    Context::current().addRecord("TP");
}

void BuslineDetailView::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    Context::current().addRecord("TPF");
    hasPush_ = false;
}

void BuslineDetailView::setDefaultHightlightIndexWithStopName(const std::optional<std::string>& stopName) {
    if (!stopName || stopName->empty()) return;
    std::string name = *stopName;
    // Cuts the name at the first suffix found in it, then stops looking.
    for (const char* suffix : kStopSuffixes) {
        size_t at = name.find(suffix);
        if (at != std::string::npos) {
            name.erase(at);
            break;
        }
    }
    if (name.empty() || !busline || busline->stopArray.empty()) return;
    // The loop does not stop at a match, so the last stop with that name wins. With no match, the
    // index stays unchanged.
    for (size_t i = 0; i < busline->stopArray.size(); ++i)
        if (busline->stopArray[i] && busline->stopArray[i]->stopName == name) defaultHightlightIndex = static_cast<unsigned>(i);
}

void BuslineDetailView::moveTableviewToShowSelectIndexPath() {
    if (!baseTableView || !busline) return;
    float offset = 0;
    // Indexes 0 and 1 stay at the top. A higher index scrolls so the highlighted row sits one row
    // below the top; index 5, for example, scrolls by four rows. The scroll is pulled back so
    // content does not end above the table's bottom, and it never goes below 0.
    if (defaultHightlightIndex >= 2) {
        const float total = heightForHeader_ + (static_cast<float>(busline->stopArray.size()) + 1) * kRowHeight;
        float wanted = (static_cast<float>(defaultHightlightIndex) - 1) * kRowHeight;
        const float tableHeight = baseTableView->frame().size.height;
        if (total < wanted + tableHeight) wanted = total - tableHeight;
        offset = std::max(0.0f, wanted);
    }
    baseTableView->setContentOffset({0, offset}, false);
}

void BuslineDetailView::changeDefaultSelectIndex(unsigned index) {
    // Only the old and new rows are reloaded, each only if it is still within the row count.
    if (index == defaultHightlightIndex) return;
    const unsigned old = defaultHightlightIndex;
    defaultHightlightIndex = index;
    if (!baseTableView) return;
    const int rows = numberOfRows(*baseTableView, 0);
    if (static_cast<int>(old) < rows) baseTableView->reloadRows({{0, static_cast<int>(old)}});
    if (static_cast<int>(index) < rows) baseTableView->reloadRows({{0, static_cast<int>(index)}});
}

void BuslineDetailView::selectMapTipIndex(int index) {
    // A negative map tip is ignored.
    if (index >= 0) changeDefaultSelectIndex(static_cast<unsigned>(index));
}

int BuslineDetailView::numberOfRows(kit::TableView&, int) {
    return busline ? static_cast<int>(busline->stopArray.size()) : 0;
}

std::shared_ptr<kit::TableViewCell> BuslineDetailView::cellForRow(kit::TableView&, kit::IndexPath path) {
    auto cell = kit::TableViewCell::create();
    if (!busline || path.row < 0 || path.row >= static_cast<int>(busline->stopArray.size())) return cell;
    const auto& stop = busline->stopArray[static_cast<size_t>(path.row)];
    // Stops are numbered from 1.
    cell->textLabel()->text = std::to_string(path.row + 1) + "." + (stop ? stop->stopName.value_or("") : "");
    cell->textLabel()->font = kit::Font::system(13);
    SkinConfigManage* skin = Context::current().skin().get();
    // The highlighted row is red; the others use the skin colour or a fixed grey.
    cell->textLabel()->textColor = static_cast<unsigned>(path.row) == defaultHightlightIndex
                                       ? kit::Color::red()
                                       : (skin ? skin->boldContentFontColor() : kit::Color::rgb(0x404040));
    ViewHelper::setSelectedView(*cell);
    return cell;
}

std::shared_ptr<kit::View> BuslineDetailView::viewForHeader(kit::TableView&, int) {
    auto header = BusLineViewHelper::getbusLineDescriptionWithBusline(busline.get(), Context::current().screenWidth(),
                                                               heightForHeader_, getTitleInfo());
    ViewHelper::addSawtoothHLineImageViewToBottom(*header);
    return header;
}

std::shared_ptr<kit::View> BuslineDetailView::viewForFooter(kit::TableView&, int) {
    // A blank footer with the same 45 height as the bottom bar.
    return std::make_shared<kit::View>(kit::Rect{0, 0, Context::current().screenWidth(), 45});
}

void BuslineDetailView::didSelectRow(kit::TableView& tableView, kit::IndexPath path) {
    // The highlight moves for any non-negative row, but only rows within range open the map.
    if (path.row >= 0) changeDefaultSelectIndex(static_cast<unsigned>(path.row));
    Context::current().addRecord("TPB");
    if (path.row >= 0 && path.row < numberOfRows(tableView, 0)) {
        tableView.deselectRow(path, false);
        pushTrafficResultOnMapViewWithIndex(path.row);
    }
}

void BuslineDetailView::rightButtonItemClicked(kit::Control*) {
    Context::current().addRecord("TPA");
    // -1 opens the map for the whole line, with no stop chosen.
    pushTrafficResultOnMapViewWithIndex(-1);
}

void BuslineDetailView::pushTrafficResultOnMapViewWithIndex(int index) {
    // hasPush_ blocks repeated pushes until viewDidDisappear clears it.
    if (hasPush_ || !busline) return;
    hasPush_ = true;
    auto map = TrafficResultOnMapView::initWithBusline(busline, index);
    map->setDelegate(std::static_pointer_cast<TrafficResultOnMapViewDelegate>(self()));
    if (kit::NavigationController* nav = navigationController()) nav->pushViewController(map, true);
}

void BuslineDetailView::buttonsViewButtonLabelImageView(ButtonsView&, kit::Button&, LabelImgView& view) {
    switch (view.tag) {
        case 0: p_showAlarmStationList(); break;
        case 1: bookmarkAction(); break;
        case 2: presentOperateShareSheet(); break;
        default: break;
    }
}

void BuslineDetailView::p_showAlarmStationList() {
    if (!busline) return;
    std::vector<kit::Value> names;
    // Null places get empty names so rows still line up with busStopList. -1 means no row is
    // marked.
    for (const auto& place : busline->busStopList()) names.emplace_back(place ? place->name : std::string());
    stationPicker_ = MaskViewWithTable::initWithDelegate<AlarmStationMaskViewWithTable>(
        std::static_pointer_cast<MaskViewWithTableDelegate>(self()), std::move(names), -1);
    stationPicker_->show();
}

void BuslineDetailView::maskTableCellClicked(int row) {
    if (!busline) return;
    const auto& places = busline->busStopList();
    if (row < 0 || row >= static_cast<int>(places.size())) return;
    Context& c = Context::current();
    auto location = c.locationManager();
    if (location) {
        // Only exactly (0, 0) blocks the alarm. Without a location manager, the alarm is added.
        const MapPoint here = location->location();
        // A failed location (0, 0) asks for help and adds nothing; while still locating the
        // alarm is added.
        if (here.x == 0 && here.y == 0) {
            location->setShouldAlert(true);
            location->setLocationFailState();
            return;
        }
    }
    auto alarms = c.alarmManager();
    if (!alarms) return;
    // The chosen stop gets a default alarm, and the success message follows.
    alarms->addEntry(AlarmEntry::defaultAlarmWithStaton(places[static_cast<size_t>(row)]));
    p_showSetupSucessMessage();
}

void BuslineDetailView::p_showSetupSucessMessage() {
    auto alert = kit::AlertView::create("", Context::current().text("alarmSetupSucess"),
                                        std::static_pointer_cast<kit::AlertViewDelegate>(self()));
    AuxiliaryFunc::showAndRegisterAlertView(alert);
    std::weak_ptr<kit::AlertView> weak = alert;
    // The message closes itself after half a second, unless it is already gone.
    kit::Timer::schedule(0.5, false, [weak](kit::Timer&) {
        if (auto shown = weak.lock()) {
            shown->dismissWithClickedButtonIndex(0, true);
            AuxiliaryFunc::unregisterAlertView(shown.get());
        }
    });
}

void BuslineDetailView::bookmarkAction() {
    Context& c = Context::current();
    if (!c.trafficBookMark() || !busline) return;
    // Removing a bookmark asks first; the removal happens in alertViewClickedButtonAtIndex.
    if (isBookmarked()) {
        const std::string cancel = Context::current().text("cancel");
        cancelBookmarkAlert_ = kit::AlertView::create(Context::current().text("cancelBookmark"), "",
                                                      std::static_pointer_cast<kit::AlertViewDelegate>(self()),
                                                      &cancel, {Context::current().text("ok")});
        AuxiliaryFunc::showAndRegisterAlertView(cancelBookmarkAlert_);
        return;
    }
    // Adding a bookmark shows a notice, closes it at once and stores the record. The bar's middle
    // button then switches to its cancel form.
    auto done = kit::AlertView::create("", Context::current().text("bookmarkOk"));
    done->show();
    done->dismissWithClickedButtonIndex(0, false);
    c.trafficBookMark()->addRecord(busline);
    buttonsView_->reloadViewWithIndex(1, bookmarkButtonProperty(true));
}

void BuslineDetailView::alertViewClickedButtonAtIndex(kit::AlertView& alert, int index) {
    // Index 1 is the OK button of the cancel-bookmark question.
    if (&alert == cancelBookmarkAlert_.get() && index == 1) {
        Context& c = Context::current();
        if (c.trafficBookMark() && busline) c.trafficBookMark()->deleteRecord(busline);
        buttonsView_->reloadViewWithIndex(1, bookmarkButtonProperty(false));
    }
    AuxiliaryFunc::unregisterAlertView(&alert);
}

void BuslineDetailView::willPresentAlertView(kit::AlertView& alert) {
    const std::string message = alert.message();
    // Both notices are recognised by their message text.
    if (message == Context::current().text("bookmarkOk") || message == Context::current().text("alarmSetupSucess"))
        AuxiliaryFunc::setSingleLineAlertViewFrame(alert);
}

void BuslineDetailView::presentOperateShareSheet() {
    Context::current().addRecord("TPC");
    kit::View* host = nullptr;
    // The host is the main navigation view on iPad and the key window otherwise. Either may be
    // null.
    if (Context::current().isIpad()) {
        if (auto nav = AuxiliaryFunc::mainNavigationController()) host = nav->view().get();
    } else if (auto window = kit::Application::shared().keyWindow()) {
        host = window.get();
    }
    operateShareSheet_->showInView(host);
    auto* sheets = Context::current().actionSheets();
    if (!sheets) return;
    const bool listed = std::any_of(sheets->begin(), sheets->end(),
                                    [&](const std::weak_ptr<kit::View>& w) { return w.lock() == operateShareSheet_; });
    if (!listed) sheets->push_back(operateShareSheet_);
}

void BuslineDetailView::actionSheetClickedButtonAtIndex(kit::ActionSheet& sheet, int index) {
    if (auto* sheets = Context::current().actionSheets()) {
        // Removes this sheet and any expired entries from the list before handling the click.
        sheets->erase(std::remove_if(sheets->begin(), sheets->end(),
                                     [&](const std::weak_ptr<kit::View>& w) {
                                         auto v = w.lock();
                                         return !v || v.get() == &sheet;
                                     }),
                      sheets->end());
    }
    // A negative index counts as cancel: it is recorded and the sheet is closed with its last
    // button.
    if (index < 0) {
        Context::current().addRecord("TPE");
        sheet.dismissWithClickedButtonIndex(sheet.numberOfButtons() - 1, true);
        return;
    }
    if (&sheet != operateShareSheet_.get()) return;
    // The send button is found by its title, so a title change elsewhere would stop it matching.
    if (index == sheet.indexOfButtonTitle(Context::current().text("sendMessage"))) {
        Context::current().addRecord("TPD");
        sendMessageAction();
    } else {
        Context::current().addRecord("TPE");
    }
}

std::string BuslineDetailView::messageBody() const {
    if (!busline) return {};
    // For example "name,length, stops:\n1. A\n2. B\n" plus the closing text. The length and the
    // stop info are left out when empty.
    std::string body = busline->lineName + ",";
    if (busline->totalLengthInfo && !busline->totalLengthInfo->empty()) body += *busline->totalLengthInfo;
    if (!busline->acrossStopInfo.empty()) body += ", " + busline->acrossStopInfo + ":\n";
    for (size_t i = 0; i < busline->stopArray.size(); ++i) {
        const auto& stop = busline->stopArray[i];
        body += std::to_string(i + 1) + ". " + (stop ? stop->stopName.value_or("") : "") + "\n";
    }
    return body + Context::current().text("fromKovraMap");
}

void BuslineDetailView::sendMessageAction() { showSMSPickerWithBody(messageBody(), std::nullopt); }

void BuslineDetailView::scrollViewDidScroll(kit::ScrollView& scrollView) {
    if (&scrollView != baseTableView.get()) return;
    // Only a returned value moves the bar; an empty result leaves it alone.
    if (auto hide = barHiding_.scrolled(scrollView)) moveBookmarkSMSViewToHide(*hide);
}

void BuslineDetailView::moveBookmarkSMSViewToHide(bool hide) {
    if (!buttonsView_) return;
    kit::Rect frame = buttonsView_->frame();
    const float screen = Context::current().screenHeight();
    // Hidden puts the top at screen − 45. Shown puts it at screen − 45 − height + 1, which for a
    // 45-high bar is screen − 89, the position it was built at.
    frame.origin.y = hide ? screen - 45 : screen - 45 - frame.size.height + 1;
    auto bar = buttonsView_;
    kit::Animator::animate(0.3, [bar, frame] { bar->setFrame(frame); });
}
