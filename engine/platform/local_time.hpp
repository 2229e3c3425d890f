#pragma once
// Calendar helpers for LocalTime: weekday names, the round-trip text format "O"
// (2026-12-22T22:29:31.0000000+00:00) and arithmetic in whole seconds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/platform.hpp"

namespace engine {

// "Sunday" for 0 ... "Saturday" for 6; "" outside that range.
std::string weekday_name(int weekday);
// 0 = Sunday ... 6 = Saturday, for a date of the proleptic Gregorian calendar.
int weekday_of(int year, int month, int day);
int days_in_month(int year, int month);

// Seconds since 1970-01-01T00:00:00Z of the instant `t` names (its UTC offset applied).
std::int64_t to_unix_seconds(const LocalTime& t);
// The wall-clock time `seconds` later (or earlier) at the same UTC offset; weekday recomputed.
LocalTime add_seconds(const LocalTime& t, std::int64_t seconds);
// Same date and time with its weekday set from the date.
LocalTime with_weekday(LocalTime t);

// "yyyy-MM-ddTHH:mm:ss.fffffff+HH:MM"; LocalTime has whole seconds, so the fraction is 0000000.
std::string format_round_trip(const LocalTime& t);
// Reads the format back. Also takes a fraction of 1 to 7 digits or none (dropped: LocalTime keeps
// whole seconds), and "Z" or no offset for UTC. Anything else, or an impossible date, is nullopt.
std::optional<LocalTime> parse_round_trip(std::string_view text);

}  // namespace engine
