/*
 * Builds the rows of two two-level pickers and drives the stay panel. SelectTimeDataSource lists
 * check-in days with their check-out dates and titles, keeping the dates in arrays indexed by the
 * same rows as its labels, and hands the labels and the initial selection to setWithSubRow.
 * SelectTimeView copies that selection, builds a header bar over a CustomPickerView, tracks the
 * chosen rows from the picker's callbacks and retitles the header after each change. OK looks the
 * dates up by those rows and passes them to the delegate. CreditCardPeriodOfValidityDataSource
 * builds ten year rows, each with its month rows.
 */
#include "hotel/screens/hotel_pickers.h"

#include <cstdio>
#include <ctime>

#include "context/context.h"
#include "kit/base/date_format.h"
#include "ui/labels/rt_label.h"

namespace {

// Formats one field and parses its digits, so "M" of a March date gives 3; std::stoi throws if the
// text has no leading number.
int field(kit::Date date, const char* pattern) { return std::stoi(kit::formatDate(date, pattern)); }

// Year is ignored, so a date matches the same day in any year.
bool sameMonthDay(kit::Date a, kit::Date b) {
    return field(a, "M") == field(b, "M") && field(a, "d") == field(b, "d");
}

// snprintf ignores arguments beyond the pattern's conversions, which lets titleText pass an unused
// 0; text past 63 bytes is cut off.
std::string format(const char* pattern, int a, int b) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// The sub title of a stay of n nights: the month only when the departure leaves the month.
std::string stayTitle(kit::Date in, kit::Date out, int n) {
    char text[64];
    // Example: in on 31 Jan for 2 nights gives "2月2日离店 2晚"; in on 5 Jan for 2 nights gives "7日离店
    // 2晚".
    if (field(out, "M") != field(in, "M"))
        std::snprintf(text, sizeof text, "%d月%d日离店 %d晚", field(out, "M"), field(out, "d"), n);
    else
        std::snprintf(text, sizeof text, "%d日离店 %d晚", field(out, "d"), n);
    return text;
}

}  // namespace

SelectTimeDataSource::SelectTimeDataSource(std::optional<kit::Date> checkIn, std::optional<kit::Date> checkOut) {
    // The column count is set before the early return, so a source without a check-in date still
    // has two columns but no rows.
    numberOfComponents_ = 2;
    if (!checkIn) return;
    const kit::Date now = kit::Date::now();
    // From 0 to 4 o'clock the rows start a day earlier and use the four late words; otherwise the
    // three normal words label rows 0 to 2.
    const bool lateNight = field(now, "H") <= 4;
    static const char* const normalWords[] = {"今天", "明天", "后天"};
    static const char* const lateWords[] = {"深夜", "今天", "明天", "后天"};
    std::vector<std::string> mains;
    std::vector<std::vector<std::string>> subs;
    int mainRow = 0, subRow = 0;
    for (int v = 0; v < kDays; ++v) {
        // Each date is now plus whole days, so it keeps the current time of day: at 02:00, row 0
        // is 02:00 yesterday and row 1 is 02:00 today.
        const kit::Date in = now.addingSeconds((lateNight ? v - 1 : v) * kDaySeconds);
        std::string word;
        if (!lateNight && v < 3) word = normalWords[v];
        else if (lateNight && v < 4) word = lateWords[v];
        else word = kit::formatDate(in, "EEE");
        mains.push_back(format("%d月%d日 ", field(in, "M"), field(in, "d")) + word);
        checkInDateArray.push_back(in);
        std::vector<kit::Date> outs;
        std::vector<std::string> titles;
        for (int j = 1; j <= kMaxNights; ++j) {
            const kit::Date out = in.addingSeconds(j * kDaySeconds);
            outs.push_back(out);
            titles.push_back(stayTitle(in, out, j));
        }
        // Only a row whose month and day match the given check-in searches for the check-out among
        // its ten stays.
        if (sameMonthDay(in, *checkIn)) {
            mainRow = v;
            subRow = 0;
            for (int j = 0; checkOut && j < kMaxNights; ++j)
                if (sameMonthDay(outs[size_t(j)], *checkOut)) {
                    // Sub row j means j+1 nights, because outs[0] is one night after check-in.
                    subRow = j;
                    break;
                }
        }
        checkOutDateArray.push_back(std::move(outs));
        subs.push_back(std::move(titles));
    }
    // The sub row is passed before the main row.
    setWithSubRow(subRow, mainRow, std::move(subs), std::move(mains), 2);
}

std::optional<kit::Date> SelectTimeDataSource::getMainCheckInDateWithIndex(int mainIndex) const {
    if (mainIndex < 0 || size_t(mainIndex) >= checkInDateArray.size()) return std::nullopt;
    return checkInDateArray[size_t(mainIndex)];
}

std::optional<kit::Date> SelectTimeDataSource::getSubCheckOutDateWithSubIndex(int subIndex, int mainIndex) const {
    if (mainIndex < 0 || size_t(mainIndex) >= checkOutDateArray.size()) return std::nullopt;
    const auto& outs = checkOutDateArray[size_t(mainIndex)];
    if (subIndex < 0 || size_t(subIndex) >= outs.size()) return std::nullopt;
    return outs[size_t(subIndex)];
}

std::shared_ptr<SelectTimeView> SelectTimeView::initWithDelegate(std::weak_ptr<SelectTimeViewDelegate> delegate,
                                                                 std::shared_ptr<SelectTimeDataSource> dataSource) {
    auto panel = std::make_shared<SelectTimeView>();
    panel->delegate_ = std::move(delegate);
    panel->dataSource_ = std::move(dataSource);
    if (panel->dataSource_) {
        panel->selectedMainRow_ = panel->dataSource_->mainSelectedRow();
        // A negative sub selection from the source becomes row 0.
        panel->selectedSubRow_ = std::max(0, panel->dataSource_->subSelectedRow());
    }
    panel->build();
    return panel;
}

void SelectTimeView::build() {
    const float width = Context::current().screenWidth();
    setFrame(kit::Rect(0, 0, width, kHeaderHeight + kPickerHeight));
    backgroundColor = kit::Color::whiteColor();
    // The panel is its own header and picker delegate, so build needs an owning shared_ptr, which
    // initWithDelegate makes before calling it.
    auto self = std::static_pointer_cast<SelectTimeView>(shared_from_this());
    titleLabel_ = kit::make<RTLabel>();
    okCancelView_ = kit::make<OkCancelView>(kit::Rect(0, 0, width, kHeaderHeight), std::weak_ptr<OkCancelViewDelegate>(self),
                                            titleLabel_, OkCancelView::kCancelAndOk);
    addSubview(okCancelView_);
    picker_ = kit::make<CustomPickerView>(kit::Rect(0, kHeaderHeight, width, kPickerHeight));
    picker_->setCustomPickerViewMode(1);
    picker_->setAutoScrollToDisplayWholeCell(true);
    picker_->multipleTouchEnabled = false;
    picker_->delegate = self;
    picker_->dataSource = dataSource_;
    picker_->reloadAllComponents();
    picker_->selectRow(selectedMainRow_, 0, false);
    picker_->selectRow(selectedSubRow_, 1, false);
    // 180 is kPickerHeight 225 less one 45-high row, the height of the band at the top row, so
    // even the last rows can scroll up to the band.
    picker_->setSubViewContentInSet(kit::EdgeInsets{0, 0, 180, 0});
    picker_->reloadAllComponents();
    addSubview(picker_);
    // The band marks the picker's top row, where a chosen row comes to rest.
    auto band = kit::make<kit::View>(kit::Rect(0, kHeaderHeight, width, kHeaderHeight));
    band->backgroundColor = kit::Color::white(2.0f / 3, 0.2f);
    band->userInteractionEnabled = false;
    addSubview(band);
    // The title is set last because refreshTitle resizes okCancelView_'s title view, which must
    // exist by then.
    refreshTitle();
}

std::string SelectTimeView::titleText() const {
    if (!dataSource_) return {};
    auto in = dataSource_->getMainCheckInDateWithIndex(selectedMainRow_);
    auto out = dataSource_->getSubCheckOutDateWithSubIndex(selectedSubRow_, selectedMainRow_);
    if (!in || !out) return {};
    // Both dates keep the same time of day, so the difference is whole days: 259200 seconds /
    // 86400 gives 3 nights.
    const int nights = static_cast<int>((out->seconds - in->seconds) / SelectTimeDataSource::kDaySeconds);
    return format("%d月%d日入住 ", field(*in, "M"), field(*in, "d")) + format("%d晚", nights, 0);
}

void SelectTimeView::refreshTitle() {
    // The label measures itself in its own font: the largest one of its runs.
    titleLabel_->font = kit::Font::boldSystem(18);
    // The whole title is set orange in bold 18, then the words 入住 and 晚 are given black system 16,
    // leaving the date and the count orange.
    titleLabel_->setText(titleText(), kit::Font::boldSystem(18), kit::Color::orange());
    titleLabel_->setKeyWordTextArray({"入住", "晚"}, kit::Font::system(16), kit::Color::black());
    okCancelView_->sizeTitleViewToFit();
}

void SelectTimeView::customPickerViewSelectMainIndex(CustomPickerView&, int mainIndex) {
    selectedMainRow_ = mainIndex;
    // A new check-in day resets the stay to sub row 0, one night.
    selectedSubRow_ = 0;
    refreshTitle();
}

void SelectTimeView::customPickerViewSelectSubIndexWithMainIndex(CustomPickerView&, int subIndex, int) {
    selectedSubRow_ = subIndex;
    refreshTitle();
}

void SelectTimeView::OkCancelViewCancelButtonClicked(kit::Button&) {
    // keep holds the panel alive while the listener closes, in case that drops every other owner.
    auto keep = shared_from_this();
    Context::current().addRecord("HAF");
    if (auto listener = closeListener_.lock()) listener->shouldClose();
}

void SelectTimeView::okCancelViewOkButtonClicked(kit::Button&) {
    // The mask closes before the owner hears of the stay.
    auto keep = shared_from_this();
    Context::current().addRecord("HAE");
    if (auto listener = closeListener_.lock()) listener->shouldClose();
    if (!dataSource_) return;
    // Dates are read after the close; without a source, or with rows out of range, the delegate is
    // not called.
    auto in = dataSource_->getMainCheckInDateWithIndex(selectedMainRow_);
    auto out = dataSource_->getSubCheckOutDateWithSubIndex(selectedSubRow_, selectedMainRow_);
    if (!in || !out) return;
    if (auto delegate = delegate_.lock()) delegate->okButtonClickedWithCheckInDate(*in, *out);
}

CreditCardPeriodOfValidityDataSource::CreditCardPeriodOfValidityDataSource()
    : CreditCardPeriodOfValidityDataSource(field(kit::Date::now(), "yyyy"), field(kit::Date::now(), "M")) {}

CreditCardPeriodOfValidityDataSource::CreditCardPeriodOfValidityDataSource(int y, int m) : year(y), month(m) {
    std::vector<std::string> years;
    std::vector<std::vector<std::string>> months;
    for (int row = 0; row < 10; ++row) {
        years.push_back(std::to_string(year + row) + "年");
        std::vector<std::string> names;
        // The first year starts at the given month: month 11 gives 11月 and 12月 for it and 1月 to
        // 12月 for the other nine. getMonthByMainIndex reverses this offset.
        for (int mo = row == 0 ? month : 1; mo <= 12; ++mo) names.push_back(std::to_string(mo) + "月");
        months.push_back(std::move(names));
    }
    // Both selections start at row 0, the given year and month.
    setWithSubRow(0, 0, std::move(months), std::move(years), 2);
}
