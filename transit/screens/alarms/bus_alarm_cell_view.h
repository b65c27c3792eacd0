// One alarm of the alarm list: station, distance from here, on/off switch, and the distance,
// ring and delete buttons with their pickers.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "context/location_manager.h"
#include "kit/ui/base/view.h"
#include "ui/masks/mask_view_with_table.h"

class BusAlarmCellView;
class BusAlarmCellViewDataSource;
class MaskView;

namespace kit {
class Button;
class Label;
class Switch;
}  // namespace kit

// The alarm list screen; it finds a cell's alarm by the cell's tag. Every answer is optional.
class BusAlarmCellViewDelegate {
public:
    virtual ~BusAlarmCellViewDelegate() = default;
    // Sent on a tap of the delete button.
    virtual void deleteAlarmBtnClicked(BusAlarmCellView&) {}
    // The index is into distanceArray and already range-checked; afterwards the cell re-reads the
    // distance button title.
    virtual void cellViewChooseDistanceWithIndex(BusAlarmCellView&, unsigned) {}
    // Sent for every tap in the ring picker, before OK or cancel.
    virtual void cellViewChooseSoundWithIndex(BusAlarmCellView&, unsigned) {}
    // Carries the last tapped index, or the alarm's own sound index when nothing was tapped.
    virtual void cellViewChooseSoundOKWithIndex(BusAlarmCellView&, unsigned) {}
    virtual void cellViewChooseSoundCancel(BusAlarmCellView&) {}
    // Carries the switch's new state after the user changed it.
    virtual void cellViewSwitchSetOn(BusAlarmCellView&, bool) {}
};

// Made only through initWithFrame: the Token keeps the constructor private, because fillViews
// needs the cell already owned by a shared_ptr.
class BusAlarmCellView : public kit::View, public LocationEventHandleProtocol, public MaskViewWithTableDelegate {
    struct Token {};

public:
    // With a short title the buttons run from y 46 to 90, inside this height.
    static constexpr float kCellHeight = 100;

    // Registers with the location service so that the distance text follows the position.
    static std::shared_ptr<BusAlarmCellView> initWithFrame(const kit::Rect& frame,
                                                           std::shared_ptr<BusAlarmCellViewDataSource> dataSource,
                                                           std::weak_ptr<BusAlarmCellViewDelegate> delegate);
    BusAlarmCellView(Token, const kit::Rect& frame) : kit::View(frame) {}
    ~BusAlarmCellView() override;
    std::string className() const override { return "BusAlarmCellView"; }

    // Animates the switch to the data source's state, for instance after the delegate did not keep
    // the user's change.
    void updateSwitch();

    void handleLocationUpdateEvent(MapPoint) override { p_updateDistanceLabelText(); }
    // On failure the data source gives no distance text, so the label is emptied and hidden and
    // the title widens.
    void handleLocationFailEvent() override { p_updateDistanceLabelText(); }

    void maskTableCellClicked(int row) override;
    // The ring picker's cancel button.
    void leftButtonClicked() override;
    // The ring picker's OK button.
    void rightButtonClicked() override;

    void alarmSwitchChanged();
    void alarmDistanceButtonClicked();
    void alarmRingButtonClicked();
    void alarmDeleteButtonClicked();

    const std::shared_ptr<BusAlarmCellViewDataSource>& dataSource() const { return dataSource_; }
    const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<kit::Label>& distanceLabel() const { return distanceLabel_; }
    const std::shared_ptr<kit::Switch>& alarmSwitch() const { return alarmSwitch_; }
    const std::shared_ptr<kit::Button>& alarmDistanceButton() const { return alarmDistanceButton_; }
    const std::shared_ptr<kit::Button>& alarmRingButton() const { return alarmRingButton_; }
    const std::shared_ptr<kit::Button>& alarmDeleteButton() const { return alarmDeleteButton_; }
    // The picker open now (or last), 0 distance, 1 ring.
    int maskType() const { return maskType_; }
    unsigned currentClickSoundIndex() const { return currentClickSoundIndex_; }
    const std::shared_ptr<MaskViewWithTable>& picker() const { return picker_; }

private:
    void fillViews();
    // Answers the title label's bottom.
    float addTitleLabelAndDistanceLabel();
    void fitTitleToDistance();
    void addAlarmSwitchWithValue(bool on, kit::Point origin);
    std::shared_ptr<kit::Button> createButtonWithFrame(const kit::Rect& frame, const std::string& title,
                                                       const std::string& bgImageName,
                                                       const std::string& highlightedBgImageName,
                                                       void (BusAlarmCellView::*action)());
    static void setTitleForButton(const std::string& title, kit::Button& button);
    void p_updateDistanceLabelText();

    std::shared_ptr<kit::Switch> alarmSwitch_;
    // Reset to the alarm's sound each time the ring picker opens, so OK without a tap keeps that
    // sound.
    unsigned currentClickSoundIndex_ = 0;
    std::shared_ptr<BusAlarmCellViewDataSource> dataSource_;
    // Held weakly so the cell does not keep the list screen alive.
    std::weak_ptr<BusAlarmCellViewDelegate> delegate_;
    std::shared_ptr<kit::Label> titleLabel_;
    std::shared_ptr<kit::Label> distanceLabel_;
    std::shared_ptr<kit::Button> alarmDistanceButton_;
    std::shared_ptr<kit::Button> alarmRingButton_;
    std::shared_ptr<kit::Button> alarmDeleteButton_;
    int maskType_ = 0;
    // Holds the last opened picker; opening another one replaces it.
    std::shared_ptr<MaskViewWithTable> picker_;
};
