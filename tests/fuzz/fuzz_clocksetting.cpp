// Fuzzes the clock a tester sets through QUILLMARCH_CLOCK: any text either moves the wall time to
// a valid local date and time or leaves the system time.
#include "clock.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An environment value ends at its first zero byte.
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();
    setenv("QUILLMARCH_CLOCK", text.c_str(), 1);
    Engine::applyClockSetting();
    const std::tm now = Engine::getLocalTime();
    if (now.tm_mon < 0 || now.tm_mon > 11 || now.tm_mday < 1 || now.tm_mday > 31)
        std::abort();
    unsetenv("QUILLMARCH_CLOCK");
    Engine::applyClockSetting();
    const int64_t real = static_cast<int64_t>(std::time(nullptr));
    const int64_t wall = Engine::getClock().wallSeconds();
    if (wall < real - 5 || wall > real + 5)
        std::abort();
    return 0;
}
