/*
 * Checks conversions between civil time, time points, Unix milliseconds and text, then the calls
 * that replace the system clock. A table drives the conversions: each row becomes one time point,
 * which is compared with the row's other fields. The remaining tests freeze, advance or offset the
 * clock. That clock is static state shared between tests, so the fixture puts the system clock
 * back after each one.
 */
#include "device/clock/Clock.h"

#include <gtest/gtest.h>

namespace {

using device::CivilTime;
using device::Clock;
using namespace std::chrono;

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::UseSystemClock(); }
};

struct FormatCase {
    CivilTime utc;
    std::int64_t unixMs;
    const char* iso;
    const char* shortDate;
};
// Test names and failure lines show the case, not the bytes of its pointers (which change every run).
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.iso; }

// The last row lies before 1970: -500 ms must round down to second -1, giving 23:59:59 and 500 ms,
// where rounding towards zero would land on second 0. The texts drop the milliseconds, so 999 does
// not carry into the next day.
const FormatCase formatCases[] = {
    {{1970, 1, 1, 0, 0, 0, 0}, 0, "1970-01-01T00:00:00Z", "01/01/1970"},
    {{2024, 3, 5, 7, 8, 9, 250}, 1709622489250, "2024-03-05T07:08:09Z", "03/05/2024"},
    {{2000, 2, 29, 23, 59, 59, 999}, 951868799999, "2000-02-29T23:59:59Z", "02/29/2000"},
    {{1969, 12, 31, 23, 59, 59, 500}, -500, "1969-12-31T23:59:59Z", "12/31/1969"},
};

class ClockFormatTest : public ClockTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ClockFormatTest, CivilUnixAndTextAgree) {
    const FormatCase& c = GetParam();
    const device::TimePoint t = Clock::FromUtcCivil(c.utc);
    EXPECT_EQ(duration_cast<milliseconds>(t.time_since_epoch()).count(), c.unixMs);
    EXPECT_EQ(Clock::ToUtcCivil(t), c.utc);
    EXPECT_EQ(Clock::FormatIso8601(t), c.iso);
    EXPECT_EQ(Clock::ShortDate(c.utc), c.shortDate);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClockFormatTest, ::testing::ValuesIn(formatCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(ClockTest, FrozenClockMovesOnlyWhenTold) {
    const auto start = Clock::FromUtcCivil({2024, 12, 31, 23, 0, 0, 0});
    Clock::Set(start);
    EXPECT_EQ(Clock::UtcNow(), start);
    EXPECT_EQ(Clock::UnixSeconds(), 1735686000);
    // 23:00 plus two hours crosses both midnight and the year, so each civil field except minutes
    // and seconds has to change.
    Clock::Advance(hours(2) + milliseconds(5));
    EXPECT_EQ(Clock::UnixMilliseconds(), 1735693200005);
    EXPECT_EQ(Clock::UtcCivilNow(), (CivilTime{2025, 1, 1, 1, 0, 0, 5}));
}

TEST_F(ClockTest, LocalTimeUsesTheOffset) {
    Clock::Set(Clock::FromUtcCivil({2024, 6, 1, 22, 30, 0, 0}));
    // 22:30 plus 120 minutes is 00:30 on the next day; minus 330 minutes is 17:00 on the same day.
    Clock::SetLocalOffset(minutes(120));
    EXPECT_EQ(Clock::LocalNow(), (CivilTime{2024, 6, 2, 0, 30, 0, 0}));
    Clock::SetLocalOffset(minutes(-330));
    EXPECT_EQ(Clock::LocalNow(), (CivilTime{2024, 6, 1, 17, 0, 0, 0}));
}

TEST_F(ClockTest, SystemClockRuns) {
    const auto before = system_clock::now();
    const auto now = Clock::UtcNow();
    EXPECT_GE(now, before);
}

} // namespace
