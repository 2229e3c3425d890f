/*
 * Converts between calendar dates and day counts, and builds on that the weekday, Unix time,
 * adding of seconds, and a round-trip text form. A LocalTime holds wall-clock fields plus an
 * offset from UTC in minutes; only to_unix_seconds() takes the offset off. The arithmetic rounds
 * towards minus infinity, so dates before 1970 work like later ones.
 */
#include "engine/platform/local_time.hpp"

#include <cstdio>

namespace engine {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's civil-day algorithm).
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    // Division in C++ rounds towards zero; the 399 taken off makes year -1 fall in era -1 and not
    // 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the year is 1969, so era 4, year of era 369, day of year 306 and day of era
    // 135080: 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The inverse of days_from_civil(): day 0 gives day of era 135080, year of era 369 and month index
// 10, which is January, so the year goes up by one to 1970.
void civil_from_days(std::int64_t z, int* year, int* month, int* day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far, so that dividing by 365 gives whole years.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    *year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
    *month = static_cast<int>(m);
    *day = static_cast<int>(d);
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    // Steps down when the signs differ and there is a remainder: -1 / 86400 is 0 in C++, but -1
    // here.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Reads exactly `count` decimal digits at `pos`.
bool digits(std::string_view s, std::size_t pos, std::size_t count, int* out) {
    if (pos + count > s.size()) return false;
    int v = 0;
    for (std::size_t i = 0; i < count; ++i) {
        char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *out = v;
    return true;
}

bool expect(std::string_view s, std::size_t pos, char c) { return pos < s.size() && s[pos] == c; }

}  // namespace

std::string weekday_name(int weekday) {
    static const char* const kNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                         "Thursday", "Friday", "Saturday"};
    if (weekday < 0 || weekday > 6) return "";
    return kNames[weekday];
}

int weekday_of(int year, int month, int day) {
    // 1970-01-01 was a Thursday (4).
    std::int64_t days = days_from_civil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    // The remainder may be negative, so 7 is added first: day -1 gives (-1 + 7 + 4) % 7 = 3, a
    // Wednesday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);
}

int days_in_month(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A month out of range has 0 days, which also keeps the table index within bounds.
    if (month < 1 || month > 12) return 0;
    return month == 2 && is_leap(year) ? 29 : kDays[month - 1];
}

std::int64_t to_unix_seconds(const LocalTime& t) {
    std::int64_t days = days_from_civil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
    // The offset is taken off to reach UTC: 01:00 at +60 minutes is 00:00 UTC.
    return days * 86400 + t.hour * 3600 + t.minute * 60 + t.second - std::int64_t{t.utc_offset_minutes} * 60;
}

LocalTime add_seconds(const LocalTime& t, std::int64_t seconds) {
    // Work in wall-clock seconds: the offset stays as it is.
    std::int64_t wall = to_unix_seconds(t) + std::int64_t{t.utc_offset_minutes} * 60 + seconds;
    std::int64_t days = floor_div(wall, 86400);
    // Never negative, thanks to floor_div(): one second before 1970-01-01 00:00:00 is day -1 with
    // 86399 seconds, so 23:59:59 on the day before.
    std::int64_t rest = wall - days * 86400;
    LocalTime out = t;
    civil_from_days(days, &out.year, &out.month, &out.day);
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest / 60 % 60);
    out.second = static_cast<int>(rest % 60);
    out.weekday = weekday_of(out.year, out.month, out.day);
    return out;
}

LocalTime with_weekday(LocalTime t) {
    t.weekday = weekday_of(t.year, t.month, t.day);
    return t;
}

std::string format_round_trip(const LocalTime& t) {
    int offset = t.utc_offset_minutes;
    char sign = offset < 0 ? '-' : '+';
    // The sign is written apart, so -330 becomes "-05:30"; otherwise both the hours and the
    // minutes would carry a minus.
    if (offset < 0) offset = -offset;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.0000000%c%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second, sign, offset / 60, offset % 60);
    return buf;
}

std::optional<LocalTime> parse_round_trip(std::string_view s) {
    LocalTime t;
    // The first 19 characters have fixed places, and each check guards its own length, so a short
    // text fails without reading past its end.
    if (!digits(s, 0, 4, &t.year) || !expect(s, 4, '-') || !digits(s, 5, 2, &t.month) || !expect(s, 7, '-') ||
        !digits(s, 8, 2, &t.day) || !expect(s, 10, 'T') || !digits(s, 11, 2, &t.hour) || !expect(s, 13, ':') ||
        !digits(s, 14, 2, &t.minute) || !expect(s, 16, ':') || !digits(s, 17, 2, &t.second))
        return std::nullopt;
    std::size_t pos = 19;
    if (expect(s, pos, '.')) {
        std::size_t start = ++pos;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
        // One to seven digits of a fraction are accepted and dropped, since LocalTime keeps whole
        // seconds.
        if (pos == start || pos - start > 7) return std::nullopt;
    }
    // A text without a zone is taken as offset 0, the same as "Z".
    if (pos == s.size()) {
        t.utc_offset_minutes = 0;
    } else if (s[pos] == 'Z' && pos + 1 == s.size()) {
        t.utc_offset_minutes = 0;
    } else if (s[pos] == '+' || s[pos] == '-') {
        int hours = 0, minutes = 0;
        // The offset must end the text; "-05:30" gives -(5 * 60 + 30) = -330.
        if (!digits(s, pos + 1, 2, &hours) || !expect(s, pos + 3, ':') || !digits(s, pos + 4, 2, &minutes) ||
            pos + 6 != s.size() || hours > 14 || minutes > 59)
            return std::nullopt;
        t.utc_offset_minutes = (hours * 60 + minutes) * (s[pos] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    // The digits alone do not make a date: 2023-02-29 is refused here, and so is a second of 60.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > days_in_month(t.year, t.month) || t.hour > 23 ||
        t.minute > 59 || t.second > 59)
        return std::nullopt;
    return with_weekday(t);
}

}  // namespace engine
