/*
 * Turns dates into text and back by first splitting a pattern into elements, each either one field
 * letter with a count or literal text. formatDate breaks the date into local calendar fields and
 * writes each element in turn. parseDate reads each element from the text, collects the fields,
 * checks them and rebuilds the time through mktime. Both directions share the name tables, so text
 * written with a pattern reads back with it.
 */
#include "kit/base/date_format.h"

#include <cmath>
#include <ctime>
#include <vector>

namespace kit {

namespace {

const char* const kShortWeekdays[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
const char* const kLongWeekdays[] = {"星期日", "星期一", "星期二", "星期三",
                                     "星期四", "星期五", "星期六"};
const char* const kNarrowWeekdays[] = {"日", "一", "二", "三", "四", "五", "六"};
const char* const kLongMonths[] = {"一月", "二月", "三月", "四月",   "五月",   "六月",
                                   "七月", "八月", "九月", "十月", "十一月", "十二月"};
const char* const kAm = "上午";
const char* const kPm = "下午";

// One pattern element: a field letter with its repeat count, or, when letter is 0, a literal that
// absorbs neighbouring literal characters.
struct Element {
    char letter = 0;  // 0 for a literal
    int count = 0;
    std::string literal;
};

bool isPatternLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isKnownLetter(char c) {
    return std::string_view("yMdHhmsSaE").find(c) != std::string_view::npos;
}
// These fields are read as plain digits; M counts as a number only up to MM, since MMM and MMMM
// carry text.
bool isNumericField(const Element& e) {
    switch (e.letter) {
    case 'y': case 'd': case 'H': case 'h': case 'm': case 's': case 'S': return true;
    case 'M': return e.count <= 2;
    default: return false;
    }
}

std::vector<Element> tokenize(std::string_view p) {
    std::vector<Element> out;
    auto addLiteral = [&](std::string_view s) {
        // Joins the text onto a preceding literal, so a run of separators and quoted text becomes
        // one element.
        if (out.empty() || out.back().letter != 0) out.push_back({});
        out.back().literal += s;
    };
    for (size_t i = 0; i < p.size();) {
        char c = p[i];
        if (c == '\'') {
            if (i + 1 < p.size() && p[i + 1] == '\'') {
                addLiteral("'");
                i += 2;
                continue;
            }
            size_t j = i + 1;
            std::string lit;
            while (j < p.size()) {
                if (p[j] == '\'') {
                    if (j + 1 < p.size() && p[j + 1] == '\'') {
                        lit += '\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                lit += p[j++];
            }
            addLiteral(lit);
            // j stops on the closing quote, which is then skipped, or at the end, where i passes
            // p.size() and the loop ends.
            i = j + 1;  // an unclosed quote runs to the end
        } else if (isPatternLetter(c) && isKnownLetter(c)) {
            size_t j = i;
            while (j < p.size() && p[j] == c) ++j;
            out.push_back({c, int(j - i), {}});
            i = j;
        } else {
            addLiteral(p.substr(i, 1));
            ++i;
        }
    }
    return out;
}

// Writes the sign, then zeros up to width, then the digits: v=7 with width 3 gives "007", and v=-5
// with width 2 gives "-05". A width of 1 never pads.
void appendNumber(std::string& out, long long v, int width) {
    std::string digits = std::to_string(v < 0 ? -v : v);
    if (v < 0) out += '-';
    for (int k = int(digits.size()); k < width; ++k) out += '0';
    out += digits;
}

bool isLeap(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int daysInMonth(long long y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Fills tm with local fields for the whole seconds and returns the part below one second in
// fraction. NaN, infinities and magnitudes above 1e15 are refused before the cast to time_t, and a
// failing localtime_r also gives false.
bool localFields(Date date, std::tm& tm, double& fraction) {
    if (!std::isfinite(date.seconds) || std::fabs(date.seconds) > 1e15) return false;
    double whole = std::floor(date.seconds);
    fraction = date.seconds - whole;
    std::time_t t = static_cast<std::time_t>(whole);
    tzset();  // pick up a TZ changed since the last call
    return localtime_r(&t, &tm) != nullptr;
}

// ---- reading ----

struct Reader {
    std::string_view text;
    size_t pos = 0;

    bool take(std::string_view s) {
        if (text.substr(pos, s.size()) != s) return false;
        pos += s.size();
        return true;
    }
    // Reads at most maxDigits digits and succeeds when at least minDigits were read; used reports
    // the count, which the fraction field needs.
    bool digits(int minDigits, int maxDigits, long long& value, int& used) {
        value = 0;
        used = 0;
        while (used < maxDigits && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            value = value * 10 + (text[pos] - '0');
            ++pos;
            ++used;
        }
        return used >= minDigits;
    }
    template <size_t N>
    int oneOf(const char* const (&names)[N]) {
        // Longest first, so "十一月" is not read as "十" plus rest.
        int best = -1;
        size_t bestLen = 0;
        for (size_t k = 0; k < N; ++k) {
            std::string_view n = names[k];
            if (n.size() > bestLen && text.substr(pos, n.size()) == n) best = int(k), bestLen = n.size();
        }
        if (best >= 0) pos += bestLen;
        return best;
    }
};

}  // namespace

std::string formatDate(Date date, std::string_view pattern) {
    std::tm tm{};
    double fraction = 0;
    if (!localFields(date, tm, fraction)) return {};
    std::string out;
    for (const Element& e : tokenize(pattern)) {
        long long year = tm.tm_year + 1900LL;
        switch (e.letter) {
        case 0: out += e.literal; break;
        case 'y':
            // Adding 100 before the second modulo keeps the two digits non-negative for years
            // before 0, so -5 gives 95.
            if (e.count == 2) appendNumber(out, ((year % 100) + 100) % 100, 2);
            else appendNumber(out, year, e.count);
            break;
        case 'M':
            if (e.count <= 2) appendNumber(out, tm.tm_mon + 1, e.count);
            else if (e.count == 3) appendNumber(out, tm.tm_mon + 1, 1), out += "月";
            else out += kLongMonths[tm.tm_mon];
            break;
        case 'd': appendNumber(out, tm.tm_mday, e.count); break;
        case 'H': appendNumber(out, tm.tm_hour, e.count); break;
        // Hours 0 and 12 both print as 12, and 13 gives 1.
        case 'h': appendNumber(out, tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12, e.count); break;
        case 'm': appendNumber(out, tm.tm_min, e.count); break;
        case 's': appendNumber(out, tm.tm_sec, e.count); break;
        case 'S': {
            double f = fraction;
            for (int k = 0; k < e.count; ++k) {
                f *= 10;
                // Truncates rather than rounds, so 0.999 with SS gives "99". The cap keeps a digit
                // that floating error pushes to 10 within 0-9.
                int digit = std::min(9, int(f));
                out += char('0' + digit);
                f -= digit;
            }
            break;
        }
        case 'a': out += tm.tm_hour < 12 ? kAm : kPm; break;
        case 'E':
            out += e.count <= 3 ? kShortWeekdays[tm.tm_wday]
                 : e.count == 4 ? kLongWeekdays[tm.tm_wday]
                                : kNarrowWeekdays[tm.tm_wday];
            break;
        }
    }
    return out;
}

std::optional<Date> parseDate(std::string_view text, std::string_view pattern) {
    std::vector<Element> elements = tokenize(pattern);
    Reader r{text};
    long long year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    double fraction = 0;
    bool twelveHour = false;
    int pm = -1;  // -1 unknown, 0 am, 1 pm
    bool shortYear = false;

    for (size_t i = 0; i < elements.size(); ++i) {
        const Element& e = elements[i];
        if (e.letter == 0) {
            if (!r.take(e.literal)) return std::nullopt;
            continue;
        }
        if (isNumericField(e)) {
            // When the next field is also numeric with no literal between them, this field must
            // take exactly its count, so "HHmm" reads "0930" as 2 then 2 digits. Otherwise a
            // greedy read would swallow the next field.
            bool abutting = i + 1 < elements.size() && isNumericField(elements[i + 1]);
            // Otherwise a field takes from one digit up to this width: four for y, nine for S, two
            // for the rest, or the count when that is larger.
            int widest = e.letter == 'y' ? std::max(e.count == 2 ? 2 : 4, e.count)
                       : e.letter == 'S' ? std::max(9, e.count)
                                         : std::max(2, e.count);
            int minDigits = abutting ? e.count : 1;
            int maxDigits = abutting ? e.count : widest;
            // yy always reads exactly two digits, so the century rule below applies only to
            // two-digit years.
            if (e.letter == 'y' && e.count == 2) minDigits = maxDigits = 2;
            long long v;
            int used;
            if (!r.digits(minDigits, maxDigits, v, used)) return std::nullopt;
            switch (e.letter) {
            case 'y': year = v, shortYear = e.count == 2; break;
            case 'M': month = v; break;
            case 'd': day = v; break;
            case 'H': hour = v, twelveHour = false; break;
            case 'h': hour = v, twelveHour = true; break;
            case 'm': minute = v; break;
            case 's': second = v; break;
            // Scales by the digits actually read, so "25" and "250" both give 0.25.
            case 'S': fraction = double(v) / std::pow(10.0, used); break;
            }
            continue;
        }
        switch (e.letter) {
        case 'M': {
            if (e.count == 3) {
                long long v;
                int used;
                if (!r.digits(1, 2, v, used) || !r.take("月")) return std::nullopt;
                month = v;
            } else {
                int k = r.oneOf(kLongMonths);
                if (k < 0) return std::nullopt;
                month = k + 1;
            }
            break;
        }
        case 'a':
            if (r.take(kAm) || r.take("AM") || r.take("am")) pm = 0;
            else if (r.take(kPm) || r.take("PM") || r.take("pm")) pm = 1;
            else return std::nullopt;
            break;
        case 'E':
            // The weekday follows from the date; it is read only to be skipped.
            if (r.oneOf(kLongWeekdays) < 0 && r.oneOf(kShortWeekdays) < 0 &&
                r.oneOf(kNarrowWeekdays) < 0)
                return std::nullopt;
            break;
        }
    }
    if (r.pos != text.size()) return std::nullopt;

    if (shortYear) {
        std::tm now{};
        double f;
        if (!localFields(Date::now(), now, f)) return std::nullopt;
        long long current = now.tm_year + 1900LL;
        // Places the two digits in the current century, then moves them into the window. If the
        // current year is 2050, 75 gives 2075, which is past 2070, so 1975; 30 gives 2030 and
        // stays.
        long long candidate = current - current % 100 + year;
        if (candidate > current + 20) candidate -= 100;
        else if (candidate <= current - 80) candidate += 100;
        year = candidate;
    }
    // h accepts only 1-12; 12 becomes 0 and pm adds 12, so 12am is 0 and 7pm is 19.
    if (twelveHour) {
        if (hour < 1 || hour > 12) return std::nullopt;
        hour %= 12;
        if (pm == 1) hour += 12;
    } else if (pm == 1 && hour < 12) {
        hour += 12;
    }
    // These are checked before mktime, which would otherwise normalise a value such as day 30 of
    // February into March.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > daysInMonth(year, int(month)) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;

    std::tm tm{};
    tm.tm_year = int(year - 1900);
    tm.tm_mon = int(month - 1);
    tm.tm_mday = int(day);
    tm.tm_hour = int(hour);
    tm.tm_min = int(minute);
    tm.tm_sec = int(second);
    tm.tm_isdst = -1;
    tm.tm_wday = -1;  // mktime sets it on success; -1 is also a valid time
    tzset();
    std::time_t t = mktime(&tm);
    if (tm.tm_wday < 0) return std::nullopt;
    return Date{double(t) + fraction};
}

}  // namespace kit
