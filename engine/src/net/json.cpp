// JSON answers: in-place parsing of an answer body with RapidJSON, the refusal of error answers
// and of bodies the parser would misread, and compact writing.
#include "net/json.h"

#include "debug.h"

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>

namespace Engine
{
    namespace
    {
        // Why the body cannot be handed to the in-place parser, or null. A zero byte would end
        // the text early (so "[1]" and garbage after a zero would pass) unless the caller reads
        // only up to it, and the parser and every walk over the document recurse once per
        // nesting level.
        const char* screenBody(const std::vector<uint8_t>& body, bool endAtZero)
        {
            int depth = 0;
            bool inString = false;
            bool escaped = false;
            for (const uint8_t byte : body)
            {
                if (byte == 0)
                    return endAtZero ? nullptr : "a zero byte in the answer";
                if (inString)
                {
                    if (escaped)
                        escaped = false;
                    else if (byte == '\\')
                        escaped = true;
                    else if (byte == '"')
                        inString = false;
                    continue;
                }
                if (byte == '"')
                    inString = true;
                else if ((byte == '[' || byte == '{') && ++depth > kJsonMaxDepth)
                    return "nesting too deep";
                else if ((byte == ']' || byte == '}') && depth > 0)
                    --depth;
            }
            return nullptr;
        }

        // RapidJSON reads some numbers beyond the double range (5e308) as infinity instead of
        // refusing them, and infinity has no JSON text. The depth is bounded by screenBody.
        bool allFinite(const rapidjson::Value& value)
        {
            if (value.IsDouble())
                return std::isfinite(value.GetDouble());
            if (value.IsArray())
            {
                for (const auto& item : value.GetArray())
                    if (!allFinite(item))
                        return false;
            }
            else if (value.IsObject())
            {
                for (const auto& member : value.GetObject())
                    if (!allFinite(member.value))
                        return false;
            }
            return true;
        }

        // The checks both readers share: text, shape and numbers.
        bool parseDocument(std::vector<uint8_t>& body, rapidjson::Document& document, bool endAtZero)
        {
            if (const char* refusal = screenBody(body, endAtZero))
            {
                debugLog("JSON parse error:%s", refusal);
                return false;
            }
            const size_t length = body.size();
            body.push_back(0);
            document.ParseInsitu(reinterpret_cast<char*>(body.data()));
            // Only the appended zero goes; the storage stays where the document's strings point.
            body.resize(length);

            if (document.HasParseError())
            {
                debugLog("JSON parse error:%s", rapidjson::GetParseError_En(document.GetParseError()));
                return false;
            }
            if (!document.IsObject() && !document.IsArray())
            {
                debugLog("JSON parse error:%s", "the answer is neither an object nor an array");
                return false;
            }
            if (!allFinite(document))
            {
                debugLog("JSON parse error:%s", "a number beyond the double range");
                return false;
            }
            return true;
        }
    }

    bool parseJsonUpToZero(std::vector<uint8_t>& body, rapidjson::Document& document)
    {
        return parseDocument(body, document, true);
    }

    bool parseJsonResponse(std::vector<uint8_t>& body, rapidjson::Document& document)
    {
        if (!parseDocument(body, document, false))
            return false;
        if (document.IsObject() && document.HasMember("errorCode"))
        {
            // The body's bytes were changed by the in-place parse; the document tells it whole.
            std::string text;
            debugLog("Srv response error:%s", jsonToString(text, document).c_str());
            return false;
        }
        return true;
    }

    bool parseJsonResponse(const sHttpResult& result, std::vector<uint8_t>& body, rapidjson::Document& document)
    {
        if (!result.succeeded())
        {
            debugLog("JSON answer refused: %s", result.errorText.c_str());
            return false;
        }
        return parseJsonResponse(body, document);
    }

    std::string& jsonToString(std::string& text, const rapidjson::Value& value)
    {
        // RapidJSON formats numbers itself, never through the C runtime, so the user's locale
        // cannot put a decimal comma into the text.
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        value.Accept(writer);
        text.assign(buffer.GetString(), buffer.GetSize());
        return text;
    }
}
