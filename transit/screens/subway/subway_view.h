// The subway block of a station's details: a bordered table of first and last trains, then a
// bordered table of what lies around each exit, whose station button starts a bus-line search.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/base/view.h"
#include "transit/records/subway_info.h"

namespace kit {
class Button;
}

class SubwayStationSearchDelegate {
public:
    virtual ~SubwayStationSearchDelegate() = default;
    virtual void searchBusStations(const std::string& stationName) = 0;
};

// A titled block whose rows are added one under the other; its height is the last row's bottom.
class SubwayDetailView : public kit::View {
public:
    static constexpr float kHeaderHeight = 45;
    static constexpr float kMargin = 8;

    SubwayDetailView(const kit::Rect& frame, const std::string& title);
    std::string className() const override { return "SubwayDetailView"; }

    float tableWidth = 0;
    float tableHeight = 0;
    std::string title;

protected:
    // Adds the header, then each row; the block takes the resulting height.
    void build(size_t rowCount);
    // The title strip with its dashed bottom line; answers its height.
    virtual float addHeaderView();
    // Adds row i at tableHeight; answers its height (none in the base).
    virtual float addSubwayCellView(size_t) { return 0; }
    // Left edge and width of the text column beside a row's icon.
    float textLeft(const kit::View& icon) const;
    float textWidth(const kit::View& icon) const;
};

class SubwayTimeDetailView : public SubwayDetailView {
public:
    static constexpr const char* kNoData = "暂无数据";

    SubwayTimeDetailView(const kit::Rect& frame, const std::string& title,
                         std::vector<std::shared_ptr<SubwayTime>> dataSource);
    std::string className() const override { return "SubwayTimeDetailView"; }
    const std::vector<std::shared_ptr<SubwayTime>>& subwayTableDataSource() const { return dataSource_; }

    // "direction\t\tstart-end"; the time part alone without a direction; "暂无数据" for a
    // missing time.
    static std::string directionText(const SubwayDirection& direction);

protected:
    float addSubwayCellView(size_t index) override;
    float addSubwayTimeView(const SubwayTime& time, float y);

private:
    std::vector<std::shared_ptr<SubwayTime>> dataSource_;
};

class SubwayExitDetailView : public SubwayDetailView {
public:
    static constexpr const char* kNearestStation = "最近车站";

    SubwayExitDetailView(const kit::Rect& frame, const std::string& title,
                         std::vector<std::shared_ptr<SubwayExitInfo>> dataSource,
                         std::weak_ptr<SubwayStationSearchDelegate> delegate);
    std::string className() const override { return "SubwayExitDetailView"; }
    const std::vector<std::shared_ptr<SubwayExitInfo>>& subwayTableDataSource() const { return dataSource_; }
    // The station button of each exit that has one, in row order.
    const std::vector<std::shared_ptr<kit::Button>>& stationButtons() const { return stationButtons_; }

    // Asks the delegate, while it is there, for a bus-line search of the button's title.
    void stationButtonClicked(kit::Button& button);

protected:
    float addSubwayCellView(size_t index) override;
    float addSubwayExitView(const SubwayExitInfo& exit, float y);
    std::shared_ptr<kit::Button> addStationButton(const std::string& name, const std::string& imageName,
                                                  kit::Point origin);

private:
    std::vector<std::shared_ptr<SubwayExitInfo>> dataSource_;
    std::weak_ptr<SubwayStationSearchDelegate> delegate_;
    std::vector<std::shared_ptr<kit::Button>> stationButtons_;
};

// From y 4: the times block when there are times, then 7 lower the exits block when there are
// exits, each in a bordered frame; the view is as high as what it holds.
class SubwayView : public kit::View {
public:
    static constexpr const char* kTimesTitle = "本站点首末班时间";
    static constexpr const char* kExitsTitle = "出口附近信息";
    static constexpr float kTop = 4;
    static constexpr float kGap = 7;

    SubwayView(const kit::Rect& frame, const std::vector<std::shared_ptr<SubwayTime>>& subwayTimes,
               const std::vector<std::shared_ptr<SubwayExitInfo>>& subwayExits,
               std::weak_ptr<SubwayStationSearchDelegate> delegate);
    std::string className() const override { return "SubwayView"; }

    const std::shared_ptr<SubwayTimeDetailView>& timeDetailView() const { return timeView_; }
    const std::shared_ptr<SubwayExitDetailView>& exitDetailView() const { return exitView_; }
    const std::shared_ptr<kit::View>& timeBorderView() const { return timeBorder_; }
    const std::shared_ptr<kit::View>& exitBorderView() const { return exitBorder_; }

private:
    float addSubwayTimeTalbeWithY(float y, const std::vector<std::shared_ptr<SubwayTime>>& dataSource);
    float addSubwayExitTableWithY(float y, const std::vector<std::shared_ptr<SubwayExitInfo>>& dataSource);

    std::weak_ptr<SubwayStationSearchDelegate> delegate_;
    std::shared_ptr<SubwayTimeDetailView> timeView_;
    std::shared_ptr<SubwayExitDetailView> exitView_;
    std::shared_ptr<kit::View> timeBorder_;
    std::shared_ptr<kit::View> exitBorder_;
};
