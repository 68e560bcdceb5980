// A notice raised when a tournament nears its end: shown once this many seconds (plus a minute)
// are left, then held back until the time left rises above it again.
#pragma once

#include <string>

struct sTournamentTimedMessage
{
    // Already raised for the current stretch of time; set when loaded.
    bool fired = true;
    int time = 0;
    std::wstring msg;
};
