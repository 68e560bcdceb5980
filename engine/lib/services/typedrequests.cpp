// URLs, sending and reply sorting of the numbered requests of the tournament clients.
#include "services/typedrequests.h"

#include "debug.h"
#include "services/replyjson.h"
#include "services/service.h"

namespace zbk
{
    std::vector<std::string> serviceUrls(const ServiceValues& values, const std::string& serviceKey,
                                         const char* const* paths, int count)
    {
        std::vector<std::string> urls;
        urls.reserve(count);
        for (int i = 0; i < count; ++i)
            urls.push_back(serviceUrl(values, serviceKey, paths[i]));
        return urls;
    }

    void sendTypedRequest(iService* service, const std::vector<std::string>& urls, int type, bool post,
                          transports::ResponseCallback callback, void* client, transports::RequestParams params,
                          const char* clientName)
    {
        if (!service)
            return;
        if (type < 0 || type >= static_cast<int>(urls.size()))
        {
            Engine::debugLog("%s: request %d before the services are configured", clientName, type);
            return;
        }
        if (post)
            service->post(urls[type], type, callback, client, std::move(params));
        else
            service->get(urls[type], type, callback, client, std::move(params));
    }

    eTypedReply readTypedReply(int type, int typeCount, std::vector<uint8_t>& body, rapidjson::Document& document,
                               int& code, std::string& message)
    {
        if (!json::readReplyBody(body, document, code, message))
            return eTypedReply::kFailed;
        if (type < 0 || type >= typeCount)
        {
            ZBK_ASSERT_MESSAGE("unknown request");
            return eTypedReply::kUnknownType;
        }
        return eTypedReply::kRead;
    }
}
