// Clock texts: seconds as hours, minutes and seconds.
#include "common/timetext.h"

#include <gtest/gtest.h>

#include <limits>

TEST(TimeText, SecondsAreWrittenAsPaddedHoursMinutesAndSeconds)
{
    struct sCase
    {
        float seconds;
        const char* text;
    };
    const sCase cases[] = {
        {0.0f, "00:00:00"},
        {0.9f, "00:00:00"},
        {59.0f, "00:00:59"},
        {3725.5f, "01:02:05"},
        {36000.0f, "10:00:00"},
        {360000.0f, "100:00:00"},
        // Nothing that is no time of day breaks the text.
        {-5.0f, "00:00:00"},
        {std::numeric_limits<float>::quiet_NaN(), "00:00:00"},
    };
    for (const sCase& c : cases)
    {
        EXPECT_EQ(formatTimeHMS(c.seconds), c.text) << c.seconds;
        const std::string narrow = c.text;
        EXPECT_EQ(formatTimeHMSWide(c.seconds), std::wstring(narrow.begin(), narrow.end())) << c.seconds;
    }
    // Huge values give a long hours field, never undefined behaviour.
    EXPECT_FALSE(formatTimeHMS(std::numeric_limits<float>::infinity()).empty());
}
