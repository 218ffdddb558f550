#pragma once
// The device's wall clock: UTC and local time, Unix time, and the game's text formats. Tests freeze and
// move it; otherwise it follows the system clock.
#include <chrono>
#include <cstdint>
#include <string>

namespace device {

using TimePoint = std::chrono::system_clock::time_point;

// A calendar time (proleptic Gregorian), UTC or local as the call says.
struct CivilTime {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    bool operator==(const CivilTime&) const = default;
};

class Clock {
public:
    static TimePoint UtcNow();
    static std::int64_t UnixSeconds();
    static std::int64_t UnixMilliseconds();
    static CivilTime UtcCivilNow();
    // Local time: the system's time zone, or the offset a test set.
    static CivilTime LocalNow();

    static CivilTime ToUtcCivil(TimePoint t);
    static TimePoint FromUtcCivil(const CivilTime& c);
    // "yyyy-MM-ddTHH:mm:ssZ" in the invariant culture, e.g. "2024-03-05T07:08:09Z".
    static std::string FormatIso8601(TimePoint t);
    // The invariant culture's short date, "MM/dd/yyyy".
    static std::string ShortDate(const CivilTime& c);

    // Test controls: freeze at a moment, move a frozen clock, fix the local offset, or return to the system.
    static void Set(TimePoint t);
    static void Advance(std::chrono::milliseconds by);
    static void SetLocalOffset(std::chrono::minutes offsetFromUtc);
    static void UseSystemClock();
};

} // namespace device
