// Clock texts of the game: a number of seconds as hours, minutes and seconds.
#include "common/timetext.h"

#include <cstdint>
#include <cstdio>

std::string formatTimeHMS(float seconds)
{
    // Converting a negative, infinite or not-a-number float to an integer is undefined; a float
    // of 2^62 seconds and more can only be a broken value.
    int64_t whole = 0;
    if (seconds > 0.0f)
        whole = seconds < 4.6e18f ? static_cast<int64_t>(seconds) : INT64_C(4600000000000000000);
    const int64_t hours = whole / 3600;
    const int64_t minutes = (whole - hours * 3600) / 60;
    const int64_t rest = whole - hours * 3600 - minutes * 60;
    char text[64];
    std::snprintf(text, sizeof(text), "%02lld:%02lld:%02lld", static_cast<long long>(hours),
                  static_cast<long long>(minutes), static_cast<long long>(rest));
    return text;
}

std::wstring formatTimeHMSWide(float seconds)
{
    const std::string narrow = formatTimeHMS(seconds);
    return std::wstring(narrow.begin(), narrow.end());
}
