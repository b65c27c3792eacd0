// Formats and reads dates in local time (TZ honoured) with date-format patterns.
#pragma once

#include "kit/base/date.h"

#include <optional>
#include <string>
#include <string_view>

namespace kit {

// Pattern letters, each repeated to set the width (the Chinese names follow the device's
// zh_CN locale):
//   y   year; "yy" the last two digits, every other count the full year padded to the count
//   M   month; M, MM numbers; MMM "12月"; MMMM "十二月"
//   d   day of month        H  hour 0-23     h  hour 1-12     m  minute     s  second
//   S   fraction of a second, one digit per letter
//   a   "上午" / "下午"
//   E   weekday; E to EEE "周四", EEEE "星期四", EEEEE "四"
// Other ASCII letters are reserved and written as they are; text in single quotes is
// literal ('' is a quote); every other character is literal.
std::string formatDate(Date date, std::string_view pattern);

// Reads text written with the same pattern, the whole text and nothing else. Numeric fields
// take one digit up to their width (exactly their width when another number follows without
// a separator); "yy" reads a year within 80 years before and 20 after now. Fields absent from
// the pattern default to 1970-01-01 00:00:00. Impossible dates (2014-02-30, 24:00) give nothing.
std::optional<Date> parseDate(std::string_view text, std::string_view pattern);

}  // namespace kit
