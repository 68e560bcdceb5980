// Purchase group, installation age, day numbers, packed date-times and minutes:seconds texts.
#include "logic/dates.h"

#include "clock.h"
#include "logic/properties.h"

#include <cmath>
#include <cstdlib>

namespace Engine
{
    namespace
    {
        // Turns calendar dates into day counts and packed 32-bit values, and seconds into display
        // texts. The day count feeds the installation age, whose first reading is stored as a
        // property and subtracted from later ones. February has 28 days in this table;
        // daysBeforeMonth adds the leap day for both the day number and the unpacked day of the
        // year.
        constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

        // Days of the first `months` months (clamped to 0..12) of a year counted from 1900.
        int64_t daysBeforeMonth(int64_t yearsSince1900, int months)
        {
            // The leap day counts only once February is complete: for 2024 (124) and two months
            // the result is 31 + 28 + 1 = 60, for one month it stays 31.
            const int count = months < 0 ? 0 : months > 12 ? 12 : months;
            int64_t days = 0;
            for (int m = 0; m < count; ++m)
                days += kMonthDays[m];
            // Leap years are exactly those whose count since 1900 divides by 4.
            if (count > 1 && yearsSince1900 % 4 == 0)
                ++days;
            return days;
        }

        std::wstring twoDigits(uint32_t value)
        {
            std::wstring text = std::to_wstring(value);
            return value < 10 ? L"0" + text : text;
        }
    }

    int getMoneyGroup()
    {
        const int count = cIntProperties::getValue("purchase_count");
        const float total = cFloatProperties::getValue("total_money_purchases");
        int group = 0;
        if (count >= 1 && total < 5.0f)
            group = 1;
        // Checked second so that it overrides group 1: two purchases totalling 3.0 pass both tests
        // and end in group 2.
        if (count >= 2 || total > 5.0f)
            group = 2;
        cIntProperties::setValue("money_group", group);
        return group;
    }

    int getDaysSinceInstall()
    {
        const int today = getDayNumber(getLocalTime());
        if (!cIntProperties::hasValue("date_install"))
        {
            // The first call starts the count, so this getter also writes a property. A clock set
            // back later makes the age negative.
            cIntProperties::setValue("date_install", today);
            return 0;
        }
        return today - cIntProperties::getValue("date_install");
    }

    int getWeeksSinceInstall() { return getDaysSinceInstall() / 7; }

    int getDayNumber(const std::tm& date)
    {
        const int64_t years = date.tm_year > 0 ? date.tm_year : 0;
        // Years 0..years-1, a quarter of them (rounded up, 1900 included) with 366 days.
        const int64_t days = years * 365 + (years + 3) / 4 + daysBeforeMonth(date.tm_year, date.tm_mon) + date.tm_mday;
        return static_cast<int>(days);
    }

    uint32_t packDateTime(const std::tm& date)
    {
        const auto years = static_cast<uint32_t>(date.tm_year);
        const auto month = static_cast<uint32_t>(date.tm_mon);
        const auto day = static_cast<uint32_t>(date.tm_mday);
        const auto hour = static_cast<uint32_t>(date.tm_hour);
        const auto minute = static_cast<uint32_t>(date.tm_min);
        // From the top: 12 bits of year, 4 of month, 5 of day, 5 of hour, 6 of minute, so packed
        // values sort by time. Fields are not masked, and one out of range would spill into its
        // neighbour. Seconds are dropped.
        return ((((years << 4 | month) << 5 | day) << 5 | hour) << 6) | minute;
    }

    std::tm& unpackDateTime(std::tm& date, uint32_t packed)
    {
        date = std::tm{};
        date.tm_min = static_cast<int>(packed & 0x3F);
        date.tm_hour = static_cast<int>((packed >> 6) & 0x1F);
        date.tm_mday = static_cast<int>((packed >> 11) & 0x1F);
        date.tm_mon = static_cast<int>((packed >> 16) & 0x0F);
        date.tm_year = static_cast<int>(packed >> 20);
        // Rebuilt because it is not packed: 1 March 2024 gives 1 - 1 + 60 = 60, counted from 0.
        // The weekday stays 0 whatever the date.
        date.tm_yday = date.tm_mday - 1 + static_cast<int>(daysBeforeMonth(date.tm_year, date.tm_mon));
        return date;
    }

    uint32_t getPackedLocalTime() { return packDateTime(getLocalTime()); }

    std::wstring formatMinutesSeconds(uint32_t seconds)
    {
        // Minutes never roll over into hours: 3725 seconds read "62:05".
        return twoDigits(seconds / 60) + L":" + twoDigits(seconds % 60);
    }

    std::wstring formatMinutesSeconds(float seconds)
    {
        uint32_t whole = 0;
        // As a float this limit rounds up to 2^32, so every value the cast below could not hold is
        // caught here.
        if (seconds >= 4294967295.0f)
            whole = 4294967295u;
        else if (seconds > 0.0f) // false for not-a-number too
            whole = static_cast<uint32_t>(seconds);
        return formatMinutesSeconds(whole);
    }

    int countDigits(int value)
    {
        // Integer steps give the same counts as ceil(log10(|n| + 1)) without rounding doubts,
        // and the 64-bit magnitude keeps INT_MIN whole.
        int64_t magnitude = std::llabs(static_cast<long long>(value));
        int digits = 0;
        // Zero never enters the loop and counts as 0 digits; -120 gives 3, the sign not counted.
        while (magnitude > 0)
        {
            magnitude /= 10;
            ++digits;
        }
        return digits;
    }

    // Zero gives minus infinity and a negative value not-a-number.
    double log10Int(int value) { return std::log10(static_cast<double>(value)); }
}
