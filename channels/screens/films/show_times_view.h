// The start times of a film's showings in one cinema for today, tomorrow and the day after: three
// day buttons, and under them the grid of the open day's times (or a notice that there are
// none). The view follows its content's height and tells its listener each time.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/ui/base/view.h"

class ResizeListener;
namespace kit {
class Button;
class Control;
class Image;
class ImageView;
}  // namespace kit

class ShowTimesViewDataSource {
public:
    virtual ~ShowTimesViewDataSource() = default;
    // The day open at first, -1 for none.
    virtual int getInitDayIdx() = 0;
    virtual int getTimeCountByDayIdx(int day) = 0;
    virtual std::optional<std::string> getTimeByDayIdx(int day, int position) = 0;
    // The format icon beside the time, or none.
    virtual std::shared_ptr<kit::Image> getImageByDayIdx(int day, int position) = 0;
    virtual bool isInSelectedByDayIdx(int day, int position) = 0;
};

class ShowTimesView : public kit::View {
public:
    static constexpr float kButtonsTop = 5, kButtonHeight = 30;
    static constexpr float kCellWidth = 48, kCellHeight = 30, kColumnStep = 73, kFirstX = 12.5f;
    static constexpr const char* kNoShowTimesText = "暂无场次信息";

    // The frame's width is used, its height replaced. The data source is not retained.
    ShowTimesView(const kit::Rect& frame, std::weak_ptr<ShowTimesViewDataSource> dataSource);
    std::string className() const override { return "ShowTimesView"; }

    // The listener (not retained) hears resized after every open and close.
    void setResizedListener(ResizeListener* listener) { resizedListener_ = listener; }
    void dayBtnClicked(kit::Control& button);
    void showTimes();
    void hideTimes();

    int currDayIdx() const { return currDayIdx_; }
    bool expanded() const { return expanded_; }
    const std::vector<std::shared_ptr<kit::Button>>& btnArray() const { return btnArray_; }
    const std::vector<std::shared_ptr<kit::ImageView>>& btnBgImageViews() const { return btnBgImageViews_; }
    const std::shared_ptr<kit::View>& timesView() const { return timesView_; }
    const std::shared_ptr<kit::ImageView>& hlineView() const { return hlineView_; }
    // Columns of the grid at a width: at least one.
    static int columnsForWidth(float width);

private:
    kit::Rect addDayBtns();
    void addXuXian();
    void addShowTimes();
    void addShowTimesView();
    void addNoShowTimesView();
    void setDayBtnsTextColor();
    void addClickBtnBehavior(int day);

    std::weak_ptr<ShowTimesViewDataSource> dataSource_;
    int currDayIdx_ = -1;
    std::vector<std::shared_ptr<kit::Button>> btnArray_;
    std::vector<std::shared_ptr<kit::ImageView>> btnBgImageViews_;
    kit::Rect firstBtnRect_, lastViewRect_;
    std::shared_ptr<kit::ImageView> hlineView_;
    std::shared_ptr<kit::View> timesView_;
    bool expanded_ = false;
    ResizeListener* resizedListener_ = nullptr;
};
