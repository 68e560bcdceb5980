// Fuzzes the clock a tester sets through QUILLMARCH_CLOCK: any text either moves the wall time to
// a valid local date and time or leaves the system time.
#include "clock.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One buffer handed to putenv again and again: setenv keeps every value it ever set, which a
    // long run would pile up. An environment value ends at its first zero byte.
    static char entry[4096];
    const std::string text = "QUILLMARCH_CLOCK=" + std::string(reinterpret_cast<const char*>(data), size);
    const size_t length = std::min(text.size(), sizeof(entry) - 1);
    std::memcpy(entry, text.data(), length);
    entry[length] = '\0';
    putenv(entry);
    Engine::applyClockSetting();
    const std::tm now = Engine::getLocalTime();
    if (now.tm_mon < 0 || now.tm_mon > 11 || now.tm_mday < 1 || now.tm_mday > 31)
        std::abort();
    unsetenv("QUILLMARCH_CLOCK");
    Engine::applyClockSetting();
    // Back on the system's time: between the times read before and after, however long apart.
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    const int64_t wall = Engine::getClock().wallSeconds();
    const int64_t after = static_cast<int64_t>(std::time(nullptr));
    if (wall < before - 1 || wall > after + 1)
        std::abort();
    return 0;
}
