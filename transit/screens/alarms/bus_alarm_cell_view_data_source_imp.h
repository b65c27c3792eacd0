// What an alarm cell shows, read from its alarm on every call.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class AlarmEntry;

class BusAlarmCellViewDataSource {
public:
    virtual ~BusAlarmCellViewDataSource() = default;
    virtual std::string poiName() = 0;
    // Metres or kilometres from the current position; nothing without a fix.
    virtual std::optional<std::string> betweenDistanceDescription() = 0;
    virtual std::string distanceDescription() = 0;
    virtual std::optional<std::string> soundName() = 0;
    virtual bool enabled() = 0;
    virtual int selectedDistanceIndex() = 0;
    virtual std::vector<unsigned> distanceArray() = 0;
    virtual unsigned selectedSoundIndex() = 0;
    virtual const std::vector<std::string>& soundNameArray() = 0;
};

class BusAlarmCellViewDataSourceImp : public BusAlarmCellViewDataSource {
public:
    explicit BusAlarmCellViewDataSourceImp(std::shared_ptr<AlarmEntry> alarm) : alarm_(std::move(alarm)) {}
    static std::shared_ptr<BusAlarmCellViewDataSourceImp> initWithAlarm(std::shared_ptr<AlarmEntry> alarm) {
        return std::make_shared<BusAlarmCellViewDataSourceImp>(std::move(alarm));
    }

    std::string poiName() override;
    std::optional<std::string> betweenDistanceDescription() override;
    std::string distanceDescription() override;
    std::optional<std::string> soundName() override;
    bool enabled() override;
    // -1 when the alarm's distance is none of the list's.
    int selectedDistanceIndex() override;
    std::vector<unsigned> distanceArray() override;
    unsigned selectedSoundIndex() override;
    const std::vector<std::string>& soundNameArray() override;

    // "距离%d米" below 1000 m, else "距离%.1f千米".
    static std::string distanceText(float metres);

    const std::shared_ptr<AlarmEntry>& alarm() const { return alarm_; }

private:
    std::shared_ptr<AlarmEntry> alarm_;
    std::optional<std::vector<std::string>> soundNameArray_;
};
