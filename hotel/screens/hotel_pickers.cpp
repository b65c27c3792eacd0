#include "hotel/screens/hotel_pickers.h"

#include <cstdio>

#include "context/context.h"
#include "kit/base/date_format.h"

namespace {

constexpr double kDay = 86400;

int field(kit::Date date, const char* pattern) { return std::stoi(kit::formatDate(date, pattern)); }

std::string monthDay(kit::Date date) {
    char text[32];
    std::snprintf(text, sizeof text, "%d月%d日", field(date, "M"), field(date, "d"));
    return text;
}

// Whole nights between two dates of a stay.
int nights(kit::Date in, kit::Date out) { return static_cast<int>((out.seconds - in.seconds) / kDay); }

}  // namespace

SelectTimeDataSource::SelectTimeDataSource(kit::Date checkIn, kit::Date checkOut)
    : checkInDate(checkIn), checkOutDate(checkOut) {
    const kit::Date now = kit::Date::now();
    const bool smallHours = field(now, "H") < 5;
    firstDay = smallHours ? now.addingSeconds(-kDay) : now;
    static const char* const smallHourNames[] = {"深夜", "今天", "明天"};
    static const char* const dayNames[] = {"今天", "明天", "后天"};
    std::vector<std::string> mains;
    std::vector<std::vector<std::string>> subs;
    int mainRow = 0, subRow = 0;
    const std::string wantedIn = kit::formatDate(checkIn, "yyyy-MM-dd");
    for (int day = 0; day < kDays; ++day) {
        const kit::Date in = checkInDateAt(day);
        std::string name = monthDay(in) + " ";
        if (day < 3) name += smallHours ? smallHourNames[day] : dayNames[day];
        else name += kit::formatDate(in, "EEE");
        mains.push_back(name);
        std::vector<std::string> stays;
        for (int n = 1; n <= kMaxNights; ++n) {
            const kit::Date out = in.addingSeconds(n * kDay);
            char text[64];
            if (field(out, "M") != field(in, "M"))
                std::snprintf(text, sizeof text, "%d月%d日离店 %d晚", field(out, "M"), field(out, "d"), n);
            else
                std::snprintf(text, sizeof text, "%d日离店 %d晚", field(out, "d"), n);
            stays.emplace_back(text);
        }
        subs.push_back(std::move(stays));
        if (kit::formatDate(in, "yyyy-MM-dd") == wantedIn) {
            mainRow = day;
            const int stay = nights(checkIn, checkOut);
            subRow = stay >= 1 && stay <= kMaxNights ? stay - 1 : 0;
        }
    }
    setWithSubRow(subRow, mainRow, std::move(subs), std::move(mains), 2);
}

kit::Date SelectTimeDataSource::checkInDateAt(int mainRow) const { return firstDay.addingSeconds(mainRow * kDay); }

kit::Date SelectTimeDataSource::checkOutDateAt(int mainRow, int subRow) const {
    return checkInDateAt(mainRow).addingSeconds((subRow + 1) * kDay);
}

std::string SelectTimeDataSource::getTitleLabelText() {
    char text[32];
    std::snprintf(text, sizeof text, "%d晚", nights(checkInDate, checkOutDate));
    return monthDay(checkInDate) + "入住 " + text;
}

std::shared_ptr<SelectTimeView> SelectTimeView::initWithDelegate(std::weak_ptr<SelectTimeViewDelegate> delegate,
                                                                 std::shared_ptr<SelectTimeDataSource> dataSource) {
    auto panel = std::make_shared<SelectTimeView>();
    panel->timeDelegate_ = std::move(delegate);
    panel->timeDataSource_ = dataSource;
    panel->LeftRightPickerView::initWithDelegate(std::static_pointer_cast<LeftRightPickerViewDelegate>(panel), dataSource);
    return panel;
}

void SelectTimeView::selectMainIndexSubIndex(int mainIndex, int subIndex) {
    Context::current().addRecord("HAE");
    if (mainIndex < 0 || subIndex < 0) return;
    if (auto delegate = timeDelegate_.lock())
        delegate->okButtonClickedWithCheckInDate(timeDataSource_->checkInDateAt(mainIndex),
                                                 timeDataSource_->checkOutDateAt(mainIndex, subIndex));
}

void SelectTimeView::setCloseListener(std::weak_ptr<CloseListener> listener) {
    maskListener_ = listener;
    LeftRightPickerView::setCloseListener(std::move(listener));
}

void SelectTimeView::OkCancelViewCancelButtonClicked(kit::Button&) {
    auto keep = shared_from_this();
    Context::current().addRecord("HAF");
    if (auto listener = maskListener_.lock()) listener->shouldClose();
}
