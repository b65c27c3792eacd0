/*
 * Builds and drives one alarm row. initWithFrame registers the cell for location events, then
 * fillViews lays out the title and distance labels, the switch at the right, and three equal
 * buttons under the title. Taps on the switch and the buttons log an event and go to the delegate.
 * The distance and ring buttons open a picker with the cell as its delegate, and maskType_ records
 * which one is open so maskTableCellClicked reads the row correctly. Location updates and failures
 * re-read the distance text from the data source and reflow the title around it.
 */
#include "transit/screens/alarms/bus_alarm_cell_view.h"

#include <algorithm>
#include <cmath>

#include "kit/ui/controls/button.h"
#include "kit/ui/controls/label.h"
#include "kit/ui/controls/switch_control.h"
#include "transit/screens/alarms/bus_alarm_cell_view_data_source_imp.h"
#include "transit/screens/alarms/bus_alarm_distance_view.h"
#include "transit/screens/alarms/system_alarm_list_view.h"
#include "ui/base/base_view_controller.h"
#include "context/context.h"

namespace {

// What the distance label is first sized with, for its height.
constexpr const char* kPlaceholder = "占位，为了获得label的高度";

}  // namespace

std::shared_ptr<BusAlarmCellView> BusAlarmCellView::initWithFrame(
    const kit::Rect& frame, std::shared_ptr<BusAlarmCellViewDataSource> dataSource,
    std::weak_ptr<BusAlarmCellViewDelegate> delegate) {
    auto cell = std::make_shared<BusAlarmCellView>(Token{}, frame);
    LocationManager::addLocationUpdateAndFailObserver(cell);
    cell->dataSource_ = std::move(dataSource);
    cell->delegate_ = std::move(delegate);
    cell->backgroundColor = kit::Color::whiteColor();
    // fillViews wires controls through shared_from_this, so it can only run after make_shared has
    // produced the owning pointer.
    cell->fillViews();
    return cell;
}

BusAlarmCellView::~BusAlarmCellView() { LocationManager::removeLocationUpdateAndFailObserver(this); }

void BusAlarmCellView::fillViews() {
    // Without a data source the cell stays empty.
    if (!dataSource_) return;
    const float titleBottom = addTitleLabelAndDistanceLabel();
    // Switch x is the screen width less an 8 margin, the 58-point switch and 15 more; on a
    // 320-point screen that is 239.
    addAlarmSwitchWithValue(dataSource_->enabled(), {Context::current().screenWidth() - 8 - 58 - 15, 8});
    // Buttons sit at y = 46 when the title's bottom is above 38, otherwise 8 below it: a bottom of
    // 30 gives 46, and 45 gives 53.
    const float y = titleBottom < 38 ? 46 : titleBottom + 8;
    // On a 320-point frame, w = floor(304 / 3) = 101, so the buttons start at x 8, 109 and 210.
    const float w = std::floor((frame().size.width - 16) / 3);
    alarmDistanceButton_ = createButtonWithFrame({8, y, w, 44}, dataSource_->distanceDescription(),
                                                 "alarmDistanceBgImage", "alarmDistanceHighlightedBgImage",
                                                 &BusAlarmCellView::alarmDistanceButtonClicked);
    alarmRingButton_ = createButtonWithFrame({8 + w, y, w, 44}, dataSource_->soundName().value_or(""),
                                             "alarmRingBgImage", "alarmRingHighlightedBgImage",
                                             &BusAlarmCellView::alarmRingButtonClicked);
    alarmDeleteButton_ = createButtonWithFrame({8 + 2 * w, y, w, 44}, "删除闹铃", "alarmDeleteBgImage",
                                               "alarmDeleteHighlightedBgImage",
                                               &BusAlarmCellView::alarmDeleteButtonClicked);
}

float BusAlarmCellView::addTitleLabelAndDistanceLabel() {
    titleLabel_ = std::make_shared<kit::Label>();
    titleLabel_->font = kit::Font::boldSystem(15);
    titleLabel_->text = dataSource_->poiName();
    titleLabel_->sizeToFit();
    const kit::Size fitted = titleLabel_->frame().size;
    // The room left for the title after the 16 left inset, the 8 gap, the 94-point distance label,
    // another 8, the 58 switch and 15; at width 320 that is 121.
    const float room = frame().size.width - 16 - 8 - 94 - 8 - 58 - 15;
    titleLabel_->setFrame({16, (30 - fitted.height) / 2 + 8, std::min(fitted.width, room), fitted.height});
    addSubview(titleLabel_);

    distanceLabel_ = std::make_shared<kit::Label>();
    distanceLabel_->font = kit::Font::system(13);
    distanceLabel_->textColor = kit::Color::gray();
    distanceLabel_->lineBreakMode = kit::LineBreakMode::TruncateTail;
    // Sizing with placeholder text gives the label its line height even when the real distance
    // text is empty.
    distanceLabel_->text = kPlaceholder;
    distanceLabel_->sizeToFit();
    const float h = distanceLabel_->frame().size.height;
    const kit::Rect title = titleLabel_->frame();
    distanceLabel_->setFrame({title.origin.x + title.size.width + 8, (30 - h) / 2 + 8, 94, h});
    distanceLabel_->text = dataSource_->betweenDistanceDescription().value_or("");
    addSubview(distanceLabel_);
    fitTitleToDistance();
    // title was read before fitTitleToDistance, which changes only the width, so its y and height
    // are still current.
    return title.origin.y + title.size.height;
}

void BusAlarmCellView::fitTitleToDistance() {
    if (!titleLabel_ || !distanceLabel_) return;
    // Without a distance to show (no position yet), the title also has the distance's room
    // rather than being cut beside an empty space; a distance that arrives takes it back.
    const bool distance = !distanceLabel_->text.empty();
    // Fitting into huge bounds gives the title's natural single-line width.
    const float fitted = titleLabel_->sizeThatFits({1e6f, 1e6f}).width;
    // At width 320 the room is 121 with a distance shown and 223 without one.
    const float room = frame().size.width - 16 - 8 - 58 - 15 - (distance ? 94 + 8 : 0);
    kit::Rect title = titleLabel_->frame();
    title.size.width = std::min(fitted, room);
    titleLabel_->setFrame(title);
    kit::Rect shown = distanceLabel_->frame();
    shown.origin.x = title.maxX() + 8;
    distanceLabel_->setFrame(shown);
    distanceLabel_->hidden = !distance;
}

void BusAlarmCellView::addAlarmSwitchWithValue(bool on, kit::Point origin) {
    alarmSwitch_ = std::make_shared<kit::Switch>(origin);
    alarmSwitch_->setFrame({origin.x, origin.y, 58, 30});
    alarmSwitch_->onTintColor = kit::Color::orange();
    alarmSwitch_->setOn(on);
    // The action holds the cell weakly so the switch does not keep its own parent alive.
    std::weak_ptr<BusAlarmCellView> weak = std::static_pointer_cast<BusAlarmCellView>(shared_from_this());
    alarmSwitch_->addAction(kit::ControlEventValueChanged, [weak](kit::Control&) {
        if (auto cell = weak.lock()) cell->alarmSwitchChanged();
    });
    addSubview(alarmSwitch_);
}

std::shared_ptr<kit::Button> BusAlarmCellView::createButtonWithFrame(const kit::Rect& frame, const std::string& title,
                                                                     const std::string& bgImageName,
                                                                     const std::string& highlightedBgImageName,
                                                                     void (BusAlarmCellView::*action)()) {
    auto button = kit::Button::create(kit::ButtonType::Custom, frame);
    std::weak_ptr<BusAlarmCellView> weak = std::static_pointer_cast<BusAlarmCellView>(shared_from_this());
    // The member pointer is called on the locked cell, so a tap after the cell is gone does
    // nothing.
    button->addAction(kit::ControlEventTouchUpInside, [weak, action](kit::Control&) {
        if (auto cell = weak.lock()) ((*cell).*action)();
    });
    button->setTitleColor(kit::Color::black());
    button->setTitleColor(kit::Color::black(), kit::ControlStateHighlighted);
    button->setTitleFont(kit::Font::system(13));
    setTitleForButton(title, *button);
    // A missing image leaves the button with no background for that state.
    if (auto image = Context::current().image(bgImageName)) button->setBackgroundImage(image->stretchable(10, 10));
    if (auto image = Context::current().image(highlightedBgImageName))
        button->setBackgroundImage(image->stretchable(10, 10), kit::ControlStateHighlighted);
    addSubview(button);
    return button;
}

void BusAlarmCellView::setTitleForButton(const std::string& title, kit::Button& button) {
    button.setTitle(title);
    button.setTitle(title, kit::ControlStateHighlighted);
}

void BusAlarmCellView::updateSwitch() {
    if (alarmSwitch_ && dataSource_) alarmSwitch_->setOn(dataSource_->enabled(), true);
}

void BusAlarmCellView::p_updateDistanceLabelText() {
    // fitTitleToDistance returns early on its own when either label is missing.
    if (distanceLabel_ && dataSource_) distanceLabel_->text = dataSource_->betweenDistanceDescription().value_or("");
    fitTitleToDistance();
}

void BusAlarmCellView::alarmSwitchChanged() {
    Context::current().addRecord("TUA");
    if (auto delegate = delegate_.lock()) delegate->cellViewSwitchSetOn(*this, alarmSwitch_->isOn());
}

void BusAlarmCellView::alarmDistanceButtonClicked() {
    Context::current().addRecord("TUB");
    // maskType_ is set before the picker shows so its row taps are routed as distances.
    maskType_ = 0;
    auto self = std::static_pointer_cast<BusAlarmCellView>(shared_from_this());
    std::vector<kit::Value> distances;
    for (unsigned metres : dataSource_->distanceArray()) distances.emplace_back(metres);
    // selectedDistanceIndex is -1 when the alarm's distance is not in the list.
    picker_ = MaskViewWithTable::initWithDelegate<BusAlarmDistanceView>(self, std::move(distances),
                                                                        dataSource_->selectedDistanceIndex());
    picker_->show();
}

void BusAlarmCellView::alarmRingButtonClicked() {
    Context::current().addRecord("TUC");
    maskType_ = 1;
    // "ok" without a tap keeps the alarm's own ring.
    currentClickSoundIndex_ = dataSource_->selectedSoundIndex();
    auto self = std::static_pointer_cast<BusAlarmCellView>(shared_from_this());
    picker_ = SystemAlarmListView::initWithDelegate(self, dataSource_->soundNameArray(),
                                                    static_cast<int>(dataSource_->selectedSoundIndex()));
    picker_->show();
}

void BusAlarmCellView::alarmDeleteButtonClicked() {
    Context::current().addRecord("TUD");
    if (auto delegate = delegate_.lock()) delegate->deleteAlarmBtnClicked(*this);
}

void BusAlarmCellView::maskTableCellClicked(int row) {
    // A row outside the open picker's list is ignored.
    if (row < 0 || !dataSource_) return;
    auto delegate = delegate_.lock();
    if (maskType_ == 1) {
        if (row >= static_cast<int>(dataSource_->soundNameArray().size())) return;
        // In the ring picker each tap goes to the delegate at once and is remembered as the choice
        // for OK.
        if (delegate) delegate->cellViewChooseSoundWithIndex(*this, static_cast<unsigned>(row));
        currentClickSoundIndex_ = static_cast<unsigned>(row);
    } else if (maskType_ == 0) {
        if (row >= static_cast<int>(dataSource_->distanceArray().size())) return;
        if (delegate) delegate->cellViewChooseDistanceWithIndex(*this, static_cast<unsigned>(row));
        // The button title is re-read from the data source, so it shows whatever distance the
        // delegate stored on the alarm.
        setTitleForButton(dataSource_->distanceDescription(), *alarmDistanceButton_);
    }
}

void BusAlarmCellView::leftButtonClicked() {
    // Cancel leaves currentClickSoundIndex_ as it is; the next opening of the ring picker resets
    // it.
    if (auto delegate = delegate_.lock()) delegate->cellViewChooseSoundCancel(*this);
}

void BusAlarmCellView::rightButtonClicked() {
    if (auto delegate = delegate_.lock()) delegate->cellViewChooseSoundOKWithIndex(*this, currentClickSoundIndex_);
    // The ring title is re-read after the delegate handles OK, showing the sound the alarm now
    // holds.
    if (dataSource_) setTitleForButton(dataSource_->soundName().value_or(""), *alarmRingButton_);
}
