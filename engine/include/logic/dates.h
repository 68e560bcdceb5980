// The player's purchase group and installation age (from the profile's property tables), day
// numbers and the packed 32-bit form of calendar times, and a minutes:seconds text.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace Engine
{
    // 2 for two or more purchases or a total above 5.0, 1 for one purchase below 5.0, else 0;
    // also stored as Int "money_group". Missing "purchase_count" / "total_money_purchases" are
    // created with 0.
    int getMoneyGroup();

    // Whole days since the day number stored as Int "date_install"; the first call stores today
    // and returns 0.
    int getDaysSinceInstall();

    // getDaysSinceInstall() / 7, the remainder dropped.
    int getWeeksSinceInstall();

    // Days from 1 January 1900 (day 1), every fourth year from 1900 on counted as a leap year.
    // A month outside 0..11 counts as 0 or all twelve months; a year before 1900 adds nothing.
    int getDayNumber(const std::tm& date);

    // Minute, hour, day, month and years since 1900 stacked from bit 0 up (6, 5, 5, 4, 12 bits),
    // so packed values compare chronologically. Fields are taken as they are, without range checks.
    uint32_t packDateTime(const std::tm& date);

    // Fills the record from a packed value (everything else zero, day of year computed); returns it.
    std::tm& unpackDateTime(std::tm& date, uint32_t packed);

    // The current local time (Engine::getLocalTime), packed.
    uint32_t getPackedLocalTime();

    // "mm:ss" with at least two digits each; minutes above 99 are written in full.
    std::wstring formatMinutesSeconds(uint32_t seconds);
    // The same for whole seconds of a float; negative or not-a-number counts as 0, too large as
    // the largest 32-bit count.
    std::wstring formatMinutesSeconds(float seconds);

    // Decimal digits of the magnitude: 0 for 0, 3 for -250.
    int countDigits(int value);

    // Base-10 logarithm of the value.
    double log10Int(int value);
}
