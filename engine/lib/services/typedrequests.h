// What the tournament clients share around their numbered requests: one URL per request type,
// sending a type's request, sorting a reply into read, failed or of an unknown type, and the base
// that keeps the URLs and the ready flag.
#pragma once

#include "services/serviceclient.h"
#include "services/transports/httptransport.h"

#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace zbk
{
    // URL i := the first words of the service value and "applicationSlug", then paths[i].
    std::vector<std::string> serviceUrls(const ServiceValues& values, const std::string& serviceKey,
                                         const char* const* paths, int count);

    // The error of a request that was not sent: (type, kErrorNotSent, kNotSentMessage).
    inline constexpr int kErrorNotSent = -2;
    inline constexpr const char* kNotSentMessage = "Request not sent";

    // Sends the request of the type through the service by POST or by GET with the parameters;
    // true when the transport took it. Nothing without a service; before the URLs exist, only a
    // trace line naming the client.
    bool sendTypedRequest(iService* service, const std::vector<std::string>& urls, int type, bool post,
                          transports::ResponseCallback callback, void* client, transports::RequestParams params,
                          const char* clientName);

    enum class eTypedReply
    {
        kRead,        // the document holds a reply that is no error
        kFailed,      // code and message say why (0, "Unknown error" for an empty or broken body)
        kUnknownType  // reported as "unknown request"; nobody is told
    };
    eTypedReply readTypedReply(int type, int typeCount, std::vector<uint8_t>& body, rapidjson::Document& document,
                               int& code, std::string& message);

    // The reply callback of a client with typeCount numbered requests (the context is the
    // client): failures go to its error report, replies to its parseResponse.
    template <class Client, void (Client::*report)(int, int, const std::string&), int typeCount>
    void receiveTypedReply(transports::sHttpRequest* request, std::vector<uint8_t>* body, void* context)
    {
        auto* client = static_cast<Client*>(context);
        if (!client || !request || !body)
            return;
        rapidjson::Document document;
        int code = 0;
        std::string message;
        const eTypedReply reply = readTypedReply(request->m_type, typeCount, *body, document, code, message);
        if (reply == eTypedReply::kFailed)
            (client->*report)(request->m_type, code, message);
        else if (reply == eTypedReply::kRead)
            client->parseResponse(request->m_type, document);
    }

    // A client of numbered requests: ready once configured, URL i built from one service value,
    // "applicationSlug" and path i, and each request sent with the client's reply callback (the
    // context is the client).
    class cTypedRequestClient : public iServiceClient
    {
    public:
        // Ready; the URLs from the service value + "applicationSlug" + path.
        void configure(const ServiceValues& values) override;
        // Not ready; the URLs stay.
        void reset() override { m_ready = false; }
        void update(float) override {}
        bool isReady() const override { return m_ready; }

        // URL i serves request type i; empty before the first configure.
        const std::vector<std::string>& getUrls() const { return m_urls; }

    protected:
        // The paths (one a request type) and the client's name for the trace are kept, not
        // copied: static texts.
        cTypedRequestClient(const char* serviceKey, const char* const* paths, int count, const char* clientName,
                            transports::ResponseCallback reply);

        // The request of the type through the service that registered the client, or through
        // the one given; see sendTypedRequest. Every request of these clients is the player's
        // own: while the login client waits for a session nothing is sent and the error
        // listeners hear (type, -1, "User not logged"), so an exchange fails and is tried again
        // later instead of being answered for nobody. A request that does not go out for any
        // other reason (no service, not configured, an address that is not https) is told to
        // the error listeners as (type, kErrorNotSent, kNotSentMessage) at once.
        void send(int type, bool post, transports::RequestParams params);
        void send(int type, bool post, transports::RequestParams params, iService* service);

    private:
        const char* m_serviceKey;
        const char* const* m_paths;
        int m_count;
        const char* m_clientName;
        transports::ResponseCallback m_reply;
        bool m_ready = false;
        std::vector<std::string> m_urls;
    };
}
