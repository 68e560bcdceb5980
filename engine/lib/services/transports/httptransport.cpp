// The transport's query URLs, JSON replies and the library's assertion reports.
#include "services/transports/httptransport.h"

#include "debug.h"
#include "net/json.h"

namespace zbk::transports
{
    bool iHttpTransport::getWithParams(const std::string& url, int type, ResponseCallback callback, void* userData,
                                       const RequestParams& params)
    {
        std::string address = url;
        // Encoded after signing: a "&", "#" or blank inside a value can neither add nor cut a
        // parameter.
        char separator = url.find('?') == std::string::npos ? '?' : '&';
        for (const auto& [name, param] : params)
        {
            if (param.m_kind != sRequestParam::kText)
            {
                ZBK_ASSERT_MESSAGE("GET param is not str");
                continue;
            }
            address.push_back(separator);
            address += escape(name);
            address.push_back('=');
            address += escape(param.m_text);
            separator = '&';
        }
        return get(address, type, callback, userData);
    }

    bool parseJsonReply(std::vector<uint8_t>& body, rapidjson::Document& document)
    {
        return Engine::parseJsonUpToZero(body, document);
    }

    void reportLibraryAssert(const char* message, const char* file, int line)
    {
        Engine::debugLog("Assert Message('%s') at %s:%d", message, file, line);
    }
}
