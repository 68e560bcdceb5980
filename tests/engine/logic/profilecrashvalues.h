// The values one save of the crash check writes: a counter in several tables and a text whose
// length follows it, so that a file mixed from two saves or cut short cannot read as one save.
#pragma once

#include "logic/properties.h"

#include <cstdint>
#include <string>

namespace profiletest
{
    inline const char* const kCrashProfile = "crash test";

    inline std::string padFor(int64_t counter)
    {
        return std::string(static_cast<size_t>(counter % 97), static_cast<char>('a' + counter % 26));
    }

    // Puts the counter into every key.
    inline void writeCounter(int64_t counter)
    {
        using namespace Engine;
        cIntProperties::setValue("k_int", static_cast<int>(counter));
        cUIntProperties::setValue("k_uint", static_cast<unsigned>(counter));
        cLongLongProperties::setValue("k_longlong", counter);
        cDoubleProperties::setValue("k_double", static_cast<double>(counter) + 0.5);
        cStringProperties::setValue("k_string", std::to_string(counter));
        cWStringProperties::setValue("k_wstring", std::to_wstring(counter));
        cStringProperties::setValue("k_pad", padFor(counter));
    }

    // The counter of the open profile; false (with what differs in why) unless every key holds
    // the same counter.
    inline bool readCounter(int64_t& counter, std::string& why)
    {
        using namespace Engine;
        if (!cLongLongProperties::hasValue("k_longlong"))
        {
            why = "no counter";
            return false;
        }
        counter = cLongLongProperties::getValue("k_longlong");
        const bool same = cIntProperties::getValue("k_int") == static_cast<int>(counter)
                          && cUIntProperties::getValue("k_uint") == static_cast<unsigned>(counter)
                          && cDoubleProperties::getValue("k_double") == static_cast<double>(counter) + 0.5
                          && cStringProperties::getValue("k_string") == std::to_string(counter)
                          && cWStringProperties::getValue("k_wstring") == std::to_wstring(counter)
                          && cStringProperties::getValue("k_pad") == padFor(counter);
        if (!same)
            why = "keys of different saves: k_longlong " + std::to_string(counter) + ", k_int "
                  + std::to_string(cIntProperties::getValue("k_int")) + ", k_string " + cStringProperties::getValue("k_string");
        return same;
    }
}
