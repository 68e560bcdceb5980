// The server-time request and its reply.
#include "services/servertime.h"

#include "services/jsonmembers.h"
#include "services/service.h"
#include "services/transports/servicenames.h"

namespace zbk
{
    // Sends one GET to the login service and turns the JSON reply into an sServerTime for the
    // listeners. Two things must come first: configure(), which builds the address, and
    // registration with a service, which does the sending. The reply comes back through a static
    // callback, which finds the object again by the context pointer.
    cServerTime::~cServerTime() = default;

    void cServerTime::configure(const ServiceValues& values)
    {
        m_ready = true;
        m_url = serviceUrl(values, "loginService", names::kServerTimePath);
    }

    bool cServerTime::requestServerTime()
    {
        if (!m_service)
            return false;
        return m_service->get(m_url, kRequestServerTime, &cServerTime::responseRecieved, this,
                              transports::RequestParams());
    }

    void cServerTime::responseRecieved(transports::sHttpRequest* request, std::vector<uint8_t>* body, void* context)
    {
        auto* client = static_cast<cServerTime*>(context);
        // The type check keeps a reply to some other request from being parsed as a time.
        if (!client || !request || !body || body->empty() || request->m_type != kRequestServerTime)
            return;
        rapidjson::Document document;
        if (!transports::parseJsonReply(*body, document))
            return;
        client->parseResponse(document);
    }

    void cServerTime::parseResponse(const rapidjson::Document& document)
    {
        sServerTime time;
        // A member of another type counts as absent.
        json::readString(document, "utc_time", time.utc_time);
        json::readInt(document, "tz_offset", time.tz_offset, -json::kMostUtcOffset, json::kMostUtcOffset);
        // The listeners are told even when both members are absent; they then get an empty text
        // and offset 0.
        m_timeListeners.invoke(time);
    }
}
