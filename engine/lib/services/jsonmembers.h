// Reading members of the services' JSON replies: a member of another type than the one asked for
// counts as absent, and every number read names the range its use can take.
#pragma once

#include <rapidjson/document.h>

#include <climits>
#include <string>

namespace zbk::json
{
    // A time to live or to finish told in seconds: a year at most.
    constexpr int kMostSeconds = 366 * 24 * 60 * 60;
    // An offset from UTC either side of 0: fourteen hours, whether told in hours, minutes or seconds.
    constexpr int kMostUtcOffset = 14 * 60 * 60;

    // The member of the name when the value is an object holding it, else null.
    const rapidjson::Value* findMember(const rapidjson::Value& object, const char* name);
    // The member when it is a whole number in the int range, held within lo..hi (a number past
    // either end reads as that end); a number beyond the int range counts as absent.
    bool readInt(const rapidjson::Value& object, const char* name, int& value, int lo, int hi);
    // The member when it is a number (whole or not), held within lo..hi.
    bool readDouble(const rapidjson::Value& object, const char* name, double& value, double lo, double hi);
    // The member when it is a string (the whole string, zero bytes included).
    bool readString(const rapidjson::Value& object, const char* name, std::string& value);
    // An error reply: an object whose "errorCode" is a whole number in the int range (any such
    // code: it is only compared with known codes); the message is the "errorMessage" string,
    // empty when absent or of another type.
    bool readError(const rapidjson::Value& document, int& code, std::string& message);
}
