// Purchase group and installation age from the property tables, day numbers, packed date-times,
// minutes:seconds texts and digit counts.
#include "logic/dates.h"

#include "clock.h"
#include "logic/properties.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <ctime>
#include <limits>

namespace
{
    using namespace Engine;

    // Builds a calendar date in tm's own terms, years from 1900 and months from 0: 2016-03-01
    // becomes 116, 2, 1. Weekday and day of year stay 0, so the functions under test cannot lean
    // on them.
    std::tm dateOf(int year, int month, int day, int hour = 0, int minute = 0)
    {
        std::tm date{};
        date.tm_year = year - 1900;
        date.tm_mon = month - 1;
        date.tm_mday = day;
        date.tm_hour = hour;
        date.tm_min = minute;
        return date;
    }

    // The property tables are shared by the whole process and used here without a profile, so they
    // are emptied on both sides of each test.
    class DatesWithProfile : public ::testing::Test
    {
    protected:
        void SetUp() override { cProperties::clearAllValues(); }
        void TearDown() override
        {
            cProperties::clearAllValues();
            // The manual clock is a local of the test body, so the engine must not keep pointing
            // at it for the tests that follow.
            setClock(nullptr);
        }
    };
}

TEST_F(DatesWithProfile, MoneyGroupFollowsPurchaseCountAndTotal)
{
    // The cases fit this rule: more than one purchase or a total above 5 gives group 2, a single
    // purchase below 5 gives 1, the rest 0. A single purchase of exactly 5.0 falls between the two
    // and gives 0.
    struct sCase
    {
        int count;
        float total;
        int group;
    };
    const sCase cases[] = {
        {1, 4.99f, 1}, {1, 5.0f, 0}, {1, 5.01f, 2}, {0, 10.0f, 2}, {3, 0.0f, 2}, {2, 1.0f, 2}, {0, 0.0f, 0},
    };
    for (const sCase& c : cases)
    {
        cIntProperties::setValue("purchase_count", c.count);
        cFloatProperties::setValue("total_money_purchases", c.total);
        // No case expects -1, so the check after the call proves that the group was written and
        // not left over from the case before.
        cIntProperties::setValue("money_group", -1);
        EXPECT_EQ(getMoneyGroup(), c.group) << c.count << " purchases, total " << c.total;
        EXPECT_EQ(cIntProperties::getValue("money_group"), c.group);
    }

    // Without the keys: group 0, and both keys now exist with 0.
    cProperties::clearAllValues();
    EXPECT_EQ(getMoneyGroup(), 0);
    EXPECT_TRUE(cIntProperties::hasValue("purchase_count"));
    EXPECT_TRUE(cFloatProperties::hasValue("total_money_purchases"));
    EXPECT_EQ(cIntProperties::getValue("purchase_count"), 0);
    EXPECT_EQ(cFloatProperties::getValue("total_money_purchases"), 0.0f);
}

TEST_F(DatesWithProfile, InstallAgeCountsFromTheFirstCall)
{
    cManualClock clock;
    clock.setWallSeconds(1451649600); // 2016-01-01 12:00 UTC
    setClock(&clock);

    // The first call stores today's day number as date_install, and later ages are counted from
    // it. The order matters: the clock may move only after this call.
    EXPECT_EQ(getDaysSinceInstall(), 0);
    EXPECT_EQ(cIntProperties::getValue("date_install"), getDayNumber(getLocalTime()));
    EXPECT_EQ(getWeeksSinceInstall(), 0);

    // The ull keeps the product in 64 bits, as ten days are 864,000,000,000 microseconds. Weeks
    // are whole ones: 10 days give 1, and the 4 days added below make 14, which give 2.
    clock.advanceMicroseconds(10ull * 86400 * 1000000);
    EXPECT_EQ(getDaysSinceInstall(), 10);
    EXPECT_EQ(getWeeksSinceInstall(), 1);
    clock.advanceMicroseconds(4ull * 86400 * 1000000);
    EXPECT_EQ(getWeeksSinceInstall(), 2);
}

TEST(Dates, DayNumbersCountEveryFourthYearAsLeap)
{
    // Day 1 is 1900-01-01. March 1 is 31 + 29 + 1 = 61, and 2000-01-01 is 100 * 365 + 25 leap days
    // + 1 = 36526.
    EXPECT_EQ(getDayNumber(dateOf(1900, 1, 1)), 1);
    EXPECT_EQ(getDayNumber(dateOf(1900, 3, 1)), 61); // 1900 counts as a leap year here
    EXPECT_EQ(getDayNumber(dateOf(1901, 1, 1)), 367);
    EXPECT_EQ(getDayNumber(dateOf(2000, 1, 1)), 36526);
    EXPECT_EQ(getDayNumber(dateOf(2016, 3, 1)) - getDayNumber(dateOf(2016, 1, 1)), 60);
    EXPECT_EQ(getDayNumber(dateOf(2015, 3, 1)) - getDayNumber(dateOf(2015, 1, 1)), 59);

    // From 1901 to 2099 the rule agrees with the calendar: each real day adds exactly one.
    const time_t start = 978307200; // 2001-01-01 UTC
    std::tm previous{};
    // The 2196 steps run from 2001 into January 2007, so they cross the leap day of 2004 and
    // several ordinary year ends.
    for (int day = 0; day < 6 * 366; ++day)
    {
        const time_t t = start + static_cast<time_t>(day) * 86400;
        std::tm date{};
        // UTC has no daylight saving changes, so each step of 86400 seconds lands on the next
        // date.
        gmtime_r(&t, &date);
        if (day > 0)
        {
            ASSERT_EQ(getDayNumber(date), getDayNumber(previous) + 1) << date.tm_year + 1900 << "-" << date.tm_mon + 1 << "-" << date.tm_mday;
        }
        previous = date;
    }
}

TEST(Dates, PackedTimesCompareInOrderAndUnpackWithTheDayOfYear)
{
    // In each pair only a higher field grows while the lower ones fall back, so plain integer
    // comparison holds only if year, month, day, hour and minute are packed from the top bits
    // down.
    EXPECT_LT(packDateTime(dateOf(2014, 12, 31, 23, 59)), packDateTime(dateOf(2015, 1, 1, 0, 0)));
    EXPECT_LT(packDateTime(dateOf(2015, 1, 31, 23, 59)), packDateTime(dateOf(2015, 2, 1, 0, 0)));
    EXPECT_LT(packDateTime(dateOf(2015, 6, 1, 8, 59)), packDateTime(dateOf(2015, 6, 1, 9, 0)));
    // Year and month are both 0 here, leaving the minute in bit 0 and day 1 at bit 11.
    EXPECT_EQ(packDateTime(dateOf(1900, 1, 1, 0, 1)), 1u | 1u << 11);

    const struct
    {
        std::tm date;
        // Counted from 0, as tm_yday is: March 1 is 31 + 29 = 60 in 2016 and 59 in 2015.
        int dayOfYear;
    } cases[] = {{dateOf(2016, 3, 1, 8, 30), 60}, {dateOf(2015, 3, 1, 8, 30), 59}, {dateOf(2016, 12, 31, 23, 59), 365}, {dateOf(2015, 1, 1), 0}};
    for (const auto& c : cases)
    {
        std::tm out{};
        // Stale values, so that the zeros expected below show that unpacking clears both fields.
        out.tm_sec = 42;
        out.tm_isdst = 1;
        unpackDateTime(out, packDateTime(c.date));
        EXPECT_EQ(out.tm_yday, c.dayOfYear);
        EXPECT_EQ(out.tm_year, c.date.tm_year);
        EXPECT_EQ(out.tm_mon, c.date.tm_mon);
        EXPECT_EQ(out.tm_mday, c.date.tm_mday);
        EXPECT_EQ(out.tm_hour, c.date.tm_hour);
        EXPECT_EQ(out.tm_min, c.date.tm_min);
        EXPECT_EQ(out.tm_sec, 0);
        EXPECT_EQ(out.tm_isdst, 0);
        EXPECT_EQ(out.tm_wday, 0);
    }

    // Month bits 12 to 15 of a damaged value count as a whole year, not past the month table.
    std::tm out{};
    // Year 116 is 2016, a leap year. A month value of 15 counts all its 366 days, and day 1 adds
    // none.
    unpackDateTime(out, 116u << 20 | 15u << 16 | 1u << 11);
    EXPECT_EQ(out.tm_yday, 366);
}

TEST(Dates, PackedLocalTimeUsesTheEngineClock)
{
    cManualClock clock;
    clock.setWallSeconds(1456821000);
    setClock(&clock);
    // The manual clock moves only when told to, so both readings see the same moment and no minute
    // can turn between them.
    const uint32_t packed = getPackedLocalTime();
    const std::tm now = getLocalTime();
    // Reset by hand, before the local clock goes away, as this test has no fixture to do it.
    setClock(nullptr);
    EXPECT_EQ(packed, packDateTime(now));
}

TEST(Dates, MinutesAndSecondsHaveTwoDigitsAtLeast)
{
    // Minutes do not roll over into hours: 7627 is 127 * 60 + 7. The largest uint32_t is 71582788
    // * 60 + 15.
    const struct
    {
        uint32_t seconds;
        const wchar_t* text;
    } cases[] = {{0, L"00:00"}, {9, L"00:09"}, {65, L"01:05"}, {600, L"10:00"}, {5999, L"99:59"}, {7627, L"127:07"},
                 {4294967295u, L"71582788:15"}};
    for (const auto& c : cases)
        EXPECT_EQ(formatMinutesSeconds(c.seconds), c.text) << c.seconds;

    // The float form cuts fractions off instead of rounding, takes negative numbers and NaN as 0,
    // and holds too large values at the uint32_t maximum. In C++ a float outside the target's
    // range has no defined conversion, so these cases need handling before the cast.
    EXPECT_EQ(formatMinutesSeconds(59.9f), L"00:59");
    EXPECT_EQ(formatMinutesSeconds(65.0f), L"01:05");
    EXPECT_EQ(formatMinutesSeconds(-3.5f), L"00:00");
    EXPECT_EQ(formatMinutesSeconds(std::numeric_limits<float>::quiet_NaN()), L"00:00");
    EXPECT_EQ(formatMinutesSeconds(1e20f), L"71582788:15");
}

TEST(Dates, DigitCountsAndLogarithm)
{
    // Zero counts as no digits and the sign is not counted. INT_MIN is the edge case, since its
    // positive value does not fit in an int.
    const struct
    {
        int value;
        int digits;
    } cases[] = {{0, 0}, {1, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {-250, 3}, {INT_MAX, 10}, {INT_MIN, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(countDigits(c.value), c.digits) << c.value;

    EXPECT_DOUBLE_EQ(log10Int(1000), 3.0);
    EXPECT_DOUBLE_EQ(log10Int(1), 0.0);
}
