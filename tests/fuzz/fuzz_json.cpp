// Fuzzes the JSON answer check: whatever the bytes, the body keeps its length, an accepted
// answer is an object or array without "errorCode", and its compact text reads back.
#include "net/json.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> body(data, data + size);
    rapidjson::Document document;
    const bool accepted = Engine::parseJsonResponse(body, document);
    if (body.size() != size)
        std::abort();
    if (!accepted)
        return 0;
    if (!document.IsObject() && !document.IsArray())
        std::abort();
    if (document.IsObject() && document.HasMember("errorCode"))
        std::abort();

    std::string text;
    Engine::jsonToString(text, document);
    std::vector<uint8_t> again(text.begin(), text.end());
    rapidjson::Document reread;
    if (!Engine::parseJsonResponse(again, reread))
        std::abort();
    if (reread.IsObject() != document.IsObject())
        std::abort();
    return 0;
}
