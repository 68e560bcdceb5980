// Reading members of the services' JSON replies: a member of another type than the one asked for
// counts as absent, and a number counts only when it is a whole number in the int range.
#pragma once

#include <rapidjson/document.h>

#include <string>

namespace zbk::json
{
    // The member of the name when the value is an object holding it, else null.
    const rapidjson::Value* findMember(const rapidjson::Value& object, const char* name);
    // The member when it is a whole number in the int range.
    bool readInt(const rapidjson::Value& object, const char* name, int& value);
    // The member when it is a string (the whole string, zero bytes included).
    bool readString(const rapidjson::Value& object, const char* name, std::string& value);
    // An error reply: an object whose "errorCode" is a whole number; the message is the
    // "errorMessage" string, empty when absent or of another type.
    bool readError(const rapidjson::Value& document, int& code, std::string& message);
}
