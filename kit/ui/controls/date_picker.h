// A date or time picker: a value kept within optional bounds; a user's pick sends value-changed.
#pragma once

#include <optional>

#include "kit/base/date.h"
#include "kit/ui/base/control.h"

namespace kit {

enum class DatePickerMode { Time, Date };

class DatePicker : public Control {
public:
    static constexpr Size kSize{320, 216};
    explicit DatePicker(Point origin = {});
    std::string className() const override { return "DatePicker"; }
    // The value as the wheels show it ("2014-03-05" or "08:30"), local time.
    std::string describe() const override;

    DatePickerMode mode = DatePickerMode::Date;
    Date date() const { return date_; }
    // Kept within the bounds; sends nothing.
    void setDate(Date date, bool animated = false);
    // Bounds apply at once to the current value. A minimum after the maximum is ignored.
    void setMinimumDate(std::optional<Date> d);
    void setMaximumDate(std::optional<Date> d);
    std::optional<Date> minimumDate() const { return minimum_; }
    std::optional<Date> maximumDate() const { return maximum_; }

    // What the user's turn of the wheels does: the value moves (within the bounds, as the wheels
    // spring back) and value-changed is sent when it changed.
    void pick(Date date);

private:
    Date clamped(Date d) const;
    Date date_;
    std::optional<Date> minimum_, maximum_;
};

}  // namespace kit
