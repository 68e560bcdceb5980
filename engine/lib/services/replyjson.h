// The reply steps the tournament clients share: a body read into a JSON document or turned into
// an error (code, message), and numbers the services send either as integers or as decimal text.
#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zbk::json
{
    // True when the body holds a JSON reply that is not an error object; the document then holds
    // it. False otherwise, with (0, "Unknown error") for an empty or unparsable body, or the
    // reply's numeric "errorCode" and its "errorMessage" text.
    bool readReplyBody(std::vector<uint8_t>& body, rapidjson::Document& document, int& code, std::string& message);

    // The member when it is a whole number in the int range, or a string of decimal digits
    // within 0 and the int's end (an empty or unreadable text leaves the value as it was), held
    // within min..max; a number beyond the int range, a negative text or any other type counts
    // as absent.
    bool readIntOrText(const rapidjson::Value& object, const char* name, int& value, int min, int max);
}
