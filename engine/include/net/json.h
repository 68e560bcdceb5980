// JSON answers of the game's servers, read and written with RapidJSON: the check that turns an
// answer body into a document and refuses error answers, and compact serialisation.
#pragma once

#include "net/httptransport.h"

#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
    // Deepest nesting of arrays and objects an answer may have; deeper ones are refused before
    // parsing so that neither the parser nor a walk over the document can run out of stack.
    constexpr int kJsonMaxDepth = 256;

    // True when the body is a JSON object or array that is not an error answer (an object with
    // a member "errorCode"); the document then holds it, its strings pointing into the body,
    // which keeps its length. On false the reason goes to the debug trace and the document must
    // not be used.
    bool parseJsonResponse(std::vector<uint8_t>& body, rapidjson::Document& document);

    // Parses the body as a JSON object or array read up to its first zero byte (what follows it
    // is ignored), within the same depth and number checks; error answers are not refused. The
    // body keeps its length; on false the reason goes to the debug trace.
    bool parseJsonUpToZero(std::vector<uint8_t>& body, rapidjson::Document& document);

    // The same for a transport's answer: a failed transfer or a status other than 2xx is refused
    // whatever its body holds.
    bool parseJsonResponse(const sHttpResult& result, std::vector<uint8_t>& body, rapidjson::Document& document);

    // Fills text with the value as compact JSON (no blanks, no line breaks) and returns it.
    // Numbers are written the same in every locale.
    std::string& jsonToString(std::string& text, const rapidjson::Value& value);
}
