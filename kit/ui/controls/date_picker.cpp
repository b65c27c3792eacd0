#include "kit/ui/controls/date_picker.h"

#include "kit/base/date_format.h"

namespace kit {

DatePicker::DatePicker(Point origin) : Control(Rect(origin, kSize)), date_(Date::now()) {
    backgroundColor = Color::whiteColor();
}

std::string DatePicker::describe() const {
    return formatDate(date_, mode == DatePickerMode::Time ? "HH:mm" : "yyyy-MM-dd");
}

Date DatePicker::clamped(Date d) const {
    bool ordered = !(minimum_ && maximum_) || *minimum_ <= *maximum_;
    if (minimum_ && ordered && d < *minimum_) d = *minimum_;
    if (maximum_ && ordered && d > *maximum_) d = *maximum_;
    return d;
}

void DatePicker::setDate(Date date, bool) {
    date_ = clamped(date);
    setNeedsDisplay();
}

void DatePicker::setMinimumDate(std::optional<Date> d) {
    minimum_ = d;
    setDate(date_);
}

void DatePicker::setMaximumDate(std::optional<Date> d) {
    maximum_ = d;
    setDate(date_);
}

void DatePicker::pick(Date date) {
    Date before = date_;
    setDate(date);
    if (date_ != before) sendActions(ControlEventValueChanged);
}

}  // namespace kit
