/*
 * Every reading of the current time passes through UtcNow, which answers with a frozen moment if
 * one is set and with the system clock otherwise. One override therefore shifts the Unix counts
 * and the UTC and local calendar times together. The frozen moment and the optional local offset
 * share one mutex-guarded state. The calendar conversions and text formats work on their arguments
 * alone and take no lock.
 */
#include "device/clock/Clock.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>

namespace device {
namespace {

using namespace std::chrono;

struct ClockState {
    std::mutex mutex;
    std::optional<TimePoint> frozen;
    std::optional<minutes> localOffset;
};

// A function-local static is built on first use, in a thread-safe way, so the clock can be read
// even during the start-up of other static objects.
ClockState& State() {
    static ClockState state;
    return state;
}

minutes SystemOffsetAt(TimePoint t) {
    const std::time_t seconds = system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff counts seconds east of UTC and includes daylight saving at t, so the offset
    // depends on the moment asked about: 19800 becomes 330 minutes.
    return duration_cast<minutes>(std::chrono::seconds(local.tm_gmtoff));
}

} // namespace

TimePoint Clock::UtcNow() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    return s.frozen ? *s.frozen : system_clock::now();
}

std::int64_t Clock::UnixSeconds() { return duration_cast<seconds>(UtcNow().time_since_epoch()).count(); }

std::int64_t Clock::UnixMilliseconds() { return duration_cast<milliseconds>(UtcNow().time_since_epoch()).count(); }

CivilTime Clock::UtcCivilNow() { return ToUtcCivil(UtcNow()); }

CivilTime Clock::LocalNow() {
    // UtcNow locks the same non-recursive mutex, so it must finish before the block below takes
    // the lock. The one reading also serves both the offset lookup and the sum.
    const TimePoint now = UtcNow();
    std::optional<minutes> offset;
    {
        ClockState& s = State();
        std::lock_guard lock(s.mutex);
        offset = s.localOffset;
    }
    return ToUtcCivil(now + (offset ? *offset : SystemOffsetAt(now)));
}

CivilTime Clock::ToUtcCivil(TimePoint t) {
    // floor rounds towards the past, where a cast would round towards zero. One millisecond before
    // the epoch thus falls on day -1 and reads 1969-12-31 23:59:59.999.
    const auto ms = floor<milliseconds>(t);
    const auto day = floor<days>(ms);
    const year_month_day ymd{day};
    const hh_mm_ss time{ms - day};
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()),
            static_cast<int>(time.seconds().count()),
            static_cast<int>(time.subseconds().count())};
}

TimePoint Clock::FromUtcCivil(const CivilTime& c) {
    // The fields are not validated. With a valid month, a day past its end rolls over, so April 31
    // gives May 1.
    const sys_days day{year{c.year} / month{static_cast<unsigned>(c.month)} /
                       std::chrono::day{static_cast<unsigned>(c.day)}};
    return TimePoint{day + hours{c.hour} + minutes{c.minute} + seconds{c.second} + milliseconds{c.millisecond}};
}

std::string Clock::FormatIso8601(TimePoint t) {
    const CivilTime c = ToUtcCivil(t);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02dZ", c.year, c.month, c.day, c.hour, c.minute,
                  c.second);
    return buffer;
}

std::string Clock::ShortDate(const CivilTime& c) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", c.month, c.day, c.year);
    return buffer;
}

void Clock::Set(TimePoint t) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.frozen = t;
}

void Clock::Advance(milliseconds by) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    // On a running clock this also freezes it, at the present moment plus the step; later calls
    // add to that frozen value.
    s.frozen = (s.frozen ? *s.frozen : system_clock::now()) + by;
}

void Clock::SetLocalOffset(minutes offsetFromUtc) {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.localOffset = offsetFromUtc;
}

void Clock::UseSystemClock() {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    s.frozen.reset();
    s.localOffset.reset();
}

} // namespace device
