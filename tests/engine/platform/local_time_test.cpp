/*
 * Checks the calendar arithmetic of LocalTime and its round-trip text form against fixed dates,
 * without reading the machine's clock or time zone. Expected values are built by one helper, which
 * derives the weekday, and compared field by field by another, so a wrong weekday fails the
 * parsing and arithmetic tests too.
 */
#include "engine/platform/local_time.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::LocalTime;

// The offset is in minutes east of UTC, so 330 stands for +05:30 and -480 for -08:00.
LocalTime at(int y, int mo, int d, int h, int mi, int s, int offset = 0) {
    LocalTime t;
    t.year = y, t.month = mo, t.day = d, t.hour = h, t.minute = mi, t.second = s, t.utc_offset_minutes = offset;
    return engine::with_weekday(t);
}

// The offset is compared as well: two values for the same moment written with different offsets do
// not count as the same.
void expect_same(const LocalTime& a, const LocalTime& b) {
    EXPECT_EQ(a.year, b.year);
    EXPECT_EQ(a.month, b.month);
    EXPECT_EQ(a.day, b.day);
    EXPECT_EQ(a.hour, b.hour);
    EXPECT_EQ(a.minute, b.minute);
    EXPECT_EQ(a.second, b.second);
    EXPECT_EQ(a.weekday, b.weekday);
    EXPECT_EQ(a.utc_offset_minutes, b.utc_offset_minutes);
}

TEST(LocalTime, WeekdaysOfKnownDates) {
    struct Case {
        int y, m, d;
        const char* name;
    };
    // 2000 is a leap year and 1900 is not, by the rule for century years. The two dates in January
    // 2023 are a Sunday and the Saturday after it, the two ends of a week.
    const std::vector<Case> cases = {
        {1970, 1, 1, "Thursday"},  {2000, 2, 29, "Tuesday"}, {2026, 12, 22, "Tuesday"},
        {1900, 3, 1, "Thursday"},  {2024, 12, 31, "Tuesday"}, {2023, 1, 1, "Sunday"},
        {2023, 1, 7, "Saturday"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::weekday_name(engine::weekday_of(c.y, c.m, c.d)), c.name) << c.y << "-" << c.m << "-" << c.d;
    // -1 and 7 lie just outside the seven weekday numbers and give an empty name.
    EXPECT_EQ(engine::weekday_name(-1), "");
    EXPECT_EQ(engine::weekday_name(7), "");
}

TEST(LocalTime, RoundTripFormatWritesAndReadsBack) {
    struct Case {
        LocalTime t;
        const char* text;
    };
    // The sign covers the whole offset: -150 minutes is 2 h 30 min west and is written -02:30.
    const std::vector<Case> cases = {
        {at(2026, 12, 22, 22, 29, 31), "2026-12-22T22:29:31.0000000+00:00"},
        {at(2024, 2, 29, 0, 0, 0, 330), "2024-02-29T00:00:00.0000000+05:30"},
        {at(1999, 12, 31, 23, 59, 59, -480), "1999-12-31T23:59:59.0000000-08:00"},
        {at(2025, 7, 4, 9, 5, 3, -150), "2025-07-04T09:05:03.0000000-02:30"},
        {at(2030, 1, 1, 12, 0, 0, 840), "2030-01-01T12:00:00.0000000+14:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(engine::format_round_trip(c.t), c.text);
        auto parsed = engine::parse_round_trip(c.text);
        ASSERT_TRUE(parsed.has_value());
        expect_same(*parsed, c.t);
    }
}

TEST(LocalTime, ParsingTakesShorterFormsAndRefusesTheRest) {
    struct Good {
        const char* text;
        LocalTime t;
    };
    // A missing zone reads as offset 0, and a fraction is dropped without rounding, so 31.9999999
    // stays 31.
    const std::vector<Good> good = {
        {"2026-12-22T22:29:31Z", at(2026, 12, 22, 22, 29, 31)},
        {"2026-12-22T22:29:31", at(2026, 12, 22, 22, 29, 31)},
        {"2026-12-22T22:29:31.123+01:00", at(2026, 12, 22, 22, 29, 31, 60)},
        {"2026-12-22T22:29:31.9999999Z", at(2026, 12, 22, 22, 29, 31)},
    };
    for (const auto& c : good) {
        SCOPED_TRACE(c.text);
        auto parsed = engine::parse_round_trip(c.text);
        ASSERT_TRUE(parsed.has_value());
        expect_same(*parsed, c.t);
    }
    // After a dot one to seven digits may follow, so both none and eight are refused. The offset
    // +15:00 is refused although +14:00 is taken above, and a trailing space spoils an otherwise
    // good text.
    const std::vector<const char*> bad = {
        "",
        "yesterday",
        "2026-12-22",
        "2026-02-29T00:00:00.0000000+00:00",  // not a leap year
        "2026-13-01T00:00:00.0000000+00:00",
        "2026-00-10T00:00:00.0000000+00:00",
        "2026-12-32T00:00:00.0000000+00:00",
        "2026-12-22T24:00:00.0000000+00:00",
        "2026-12-22T22:60:00.0000000+00:00",
        "2026-12-22T22:29:31.00000000+00:00",  // eight fraction digits
        "2026-12-22T22:29:31.+00:00",
        "2026-12-22T22:29:31.0000000+0000",
        "2026-12-22T22:29:31.0000000+00:00 ",
        "2026-12-22 22:29:31.0000000+00:00",
        "2026-12-22T22:29:31.0000000+15:00",
        "20x6-12-22T22:29:31.0000000+00:00",
    };
    for (const char* text : bad) EXPECT_FALSE(engine::parse_round_trip(text).has_value()) << text;
}

TEST(LocalTime, SecondsArithmeticCrossesDaysMonthsAndYears) {
    struct Case {
        LocalTime from;
        long long seconds;
        LocalTime to;
    };
    // The offset stays as it was while the wall clock moves: 23:00 at +01:00 plus 3600 s is
    // midnight of the new year, still at +01:00.
    const std::vector<Case> cases = {
        {at(2026, 12, 22, 22, 29, 31), 0, at(2026, 12, 22, 22, 29, 31)},
        {at(2026, 12, 22, 23, 59, 59), 1, at(2026, 12, 23, 0, 0, 0)},
        {at(2026, 12, 31, 23, 0, 0, 60), 3600, at(2027, 1, 1, 0, 0, 0, 60)},
        {at(2024, 2, 28, 12, 0, 0), 86400, at(2024, 2, 29, 12, 0, 0)},
        {at(2023, 2, 28, 12, 0, 0), 86400, at(2023, 3, 1, 12, 0, 0)},
        {at(2026, 1, 1, 0, 0, 0), -1, at(2025, 12, 31, 23, 59, 59)},
        {at(2026, 3, 1, 0, 0, 0), -7 * 86400, at(2026, 2, 22, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::format_round_trip(c.from) + " + " + std::to_string(c.seconds));
        LocalTime got = engine::add_seconds(c.from, c.seconds);
        expect_same(got, c.to);
        // Checks the distance in absolute time too, apart from the calendar fields.
        EXPECT_EQ(engine::to_unix_seconds(got) - engine::to_unix_seconds(c.from), c.seconds);
    }
    EXPECT_EQ(engine::to_unix_seconds(at(1970, 1, 1, 0, 0, 0)), 0);
    EXPECT_EQ(engine::to_unix_seconds(at(2026, 12, 22, 22, 29, 31)), 1797978571);
    // The same wall-clock time five and a half hours east is that much earlier.
    EXPECT_EQ(engine::to_unix_seconds(at(2026, 12, 22, 22, 29, 31, 330)), 1797958771);
}

}  // namespace
