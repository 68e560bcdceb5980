// Clock texts of the game: a number of seconds as hours, minutes and seconds.
#pragma once

#include <string>

// "hh:mm:ss" of whole seconds: each field with at least two digits, hours not limited
// ("100:00:00"). Fractions are dropped; a negative or not-a-number value counts as 0.
std::string formatTimeHMS(float seconds);
std::wstring formatTimeHMSWide(float seconds);
