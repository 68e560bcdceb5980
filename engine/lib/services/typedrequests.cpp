// URLs, sending and reply sorting of the numbered requests of the tournament clients, and their base.
#include "services/typedrequests.h"

#include "debug.h"
#include "services/loginclient.h"
#include "services/replyjson.h"
#include "services/service.h"
#include "services/transports/servicenames.h"

namespace zbk
{
    namespace
    {
        // True while the service's login client is configured but holds no session (it is
        // logging in again): a request would go out without "sid", as nobody's.
        bool waitsForSession(const iService& service)
        {
            const auto* login = dynamic_cast<const cLoginClient*>(service.getConfiguredClient(names::kLogin));
            return login && login->getSessionKey().empty();
        }
    }

    std::vector<std::string> serviceUrls(const ServiceValues& values, const std::string& serviceKey,
                                         const char* const* paths, int count)
    {
        std::vector<std::string> urls;
        urls.reserve(count);
        for (int i = 0; i < count; ++i)
            urls.push_back(serviceUrl(values, serviceKey, paths[i]));
        return urls;
    }

    bool sendTypedRequest(iService* service, const std::vector<std::string>& urls, int type, bool post,
                          transports::ResponseCallback callback, void* client, transports::RequestParams params,
                          const char* clientName)
    {
        if (!service)
            return false;
        if (type < 0 || type >= static_cast<int>(urls.size()))
        {
            Engine::debugLog("%s: request %d before the services are configured", clientName, type);
            return false;
        }
        if (post)
            return service->post(urls[type], type, callback, client, std::move(params));
        return service->get(urls[type], type, callback, client, std::move(params));
    }

    cTypedRequestClient::cTypedRequestClient(const char* serviceKey, const char* const* paths, int count,
                                             const char* clientName, transports::ResponseCallback reply)
        : m_serviceKey(serviceKey), m_paths(paths), m_count(count), m_clientName(clientName), m_reply(reply)
    {
    }

    void cTypedRequestClient::configure(const ServiceValues& values)
    {
        m_ready = true;
        m_urls = serviceUrls(values, m_serviceKey, m_paths, m_count);
    }

    void cTypedRequestClient::send(int type, bool post, transports::RequestParams params)
    {
        send(type, post, std::move(params), m_service);
    }

    void cTypedRequestClient::send(int type, bool post, transports::RequestParams params, iService* service)
    {
        if (service && type >= 0 && type < static_cast<int>(m_urls.size()) && waitsForSession(*service))
        {
            Engine::debugLog("%s: request %d waits for a session", m_clientName, type);
            reportError(type, -1, "User not logged");
            return;
        }
        if (sendTypedRequest(service, m_urls, type, post, m_reply, this, std::move(params), m_clientName))
            return;
        // Nothing went out (no owner, not configured, an address that is not https, the transport
        // refused): no answer will ever come, so the listeners hear of the failure now.
        Engine::debugLog("%s: request %d was not sent", m_clientName, type);
        reportError(type, kErrorNotSent, kNotSentMessage);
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
