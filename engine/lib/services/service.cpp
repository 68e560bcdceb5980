// The services base: the services document, the client registry and the senders.
#include "services/service.h"

#include "debug.h"
#include "net/networkpresence.h"
#include "xml/xml.h"

#include <cstring>
#include <strings.h>

namespace zbk
{
    // Fetches an XML document of named values, hands the values to the registered clients and
    // carries the clients' requests through one transport. update() drives the work: it polls the
    // transport, steps the ready clients and counts down to a repeated download. Registering a
    // client does not configure it; that happens when a document is read, so clients are
    // registered before the download is asked for. Outgoing client requests pass through
    // prepareRequest(), which checks the address and adds the common parameters before the
    // transport sees them.
    bool isSecureUrl(const std::string& url)
    {
        return url.size() > 8 && strncasecmp(url.c_str(), "https://", 8) == 0;
    }

    iService::iService() : m_transport(transports::iHttpTransport::create()) {}

    iService::~iService()
    {
        delete m_transport;
        m_transport = nullptr;
        for (auto& [name, client] : m_clients)
        {
            client->reset();
            delete client;
        }
        m_clients.clear();
        m_servicesUrl.clear();
    }

    void iService::downloadServices(const std::string& url)
    {
        m_servicesUrl = url;
        // Zeroed before any of the early returns, so a countdown started for an earlier address
        // cannot fire for this one.
        m_retryTimer = 0.0f;
        if (url.empty())
            return;
        if (!isSecureUrl(url))
        {
            Engine::debugLog("Services: the services document's address is not https; nothing is asked for");
            return;
        }
        if (!Engine::isNetworkPresent())
        {
            // Nothing is sent now; update() calls this method again with the stored address once
            // the delay, 6 seconds by default, has run out.
            m_retryTimer = m_retryDelay;
            return;
        }
        if (!m_transport || !m_transport->get(url, 0, &iService::acceptServicesDocument, this))
            Engine::debugLog("Services: the services document could not be asked for");
    }

    void iService::acceptServicesDocument(transports::sHttpRequest*, std::vector<uint8_t>* body, void* context)
    {
        auto* service = static_cast<iService*>(context);
        if (!service || !body)
            return;
        // An empty body counts as a download worth repeating, while a body with the wrong content
        // is dropped below without a retry.
        if (body->empty())
        {
            service->m_retryTimer = service->m_retryDelay;
            return;
        }
        const auto* text = reinterpret_cast<const char*>(body->data());
        // The body need not end in a zero byte, so strnlen stops at its size; anything after an
        // embedded zero is not searched.
        const std::string upToZero(text, strnlen(text, body->size()));
        if (upToZero.find("Services") == std::string::npos)
        {
            Engine::debugLog("Invalid services xml!");
            return;
        }
        Engine::cXML document(body->data(), body->size());
        service->readServicesDocument(document);
    }

    void iService::readServicesDocument(Engine::iXML& document)
    {
        const int count = document.getChildCount();
        for (int i = 0; i < count; ++i)
        {
            Engine::iXML* child = nullptr;
            std::string name;
            // A later child of the same name overwrites the earlier value. Values of a previously
            // read document stay when the new one does not name them.
            if (document.getChildAt(static_cast<unsigned>(i), child, &name) && child)
                m_values[name] = child->getWString();
        }
        // A client that is already ready keeps its settings, even if the new document changed
        // them; it takes new ones here only after a reset().
        for (auto& [name, client] : m_clients)
            if (!client->isReady())
                client->configure(m_values);
        // Comes after the configuring, so a listener already finds the clients set up from this
        // document.
        m_listeners.invoke(this);
    }

    void iService::update(float elapsedSeconds)
    {
        if (m_transport)
            m_transport->update();
        for (auto& [name, client] : m_clients)
            if (client->isReady())
                client->update(elapsedSeconds);
        // Zero or less means that no retry is pending.
        if (m_retryTimer > 0.0f)
        {
            m_retryTimer -= elapsedSeconds;
            // The call zeroes the timer and starts it again if the network is still absent, so the
            // retry repeats. With a delay of 6 and steps of 0.5 it fires on the twelfth update.
            if (m_retryTimer <= 0.0f)
                downloadServices(m_servicesUrl);
        }
    }

    void iService::registerClient(const std::string& name, iServiceClient* client)
    {
        if (!client)
            return;
        unregisterClient(name);
        m_clients[name] = client;
        // This link is what lets a client send: cServerTime, for one, refuses its request while it
        // is null.
        client->setService(this);
    }

    void iService::unregisterClient(const std::string& name)
    {
        const auto found = m_clients.find(name);
        if (found == m_clients.end())
            return;
        iServiceClient* client = found->second;
        // Taken out of the map before the reset, so a lookup by name made during reset() no longer
        // finds the client.
        m_clients.erase(found);
        // Its replies would reach a deleted object.
        if (m_transport)
            m_transport->forget(client);
        client->reset();
        delete client;
    }

    iServiceClient* iService::getClient(const std::string& name) const
    {
        const auto found = m_clients.find(name);
        return found == m_clients.end() ? nullptr : found->second;
    }

    iServiceClient* iService::getConfiguredClient(const std::string& name) const
    {
        iServiceClient* client = getClient(name);
        return client && client->isReady() ? client : nullptr;
    }

    void iService::escapeUrlParams(transports::RequestParams& params)
    {
        if (!m_transport)
            return;
        for (auto& [name, param] : params)
        {
            if (param.m_kind != transports::sRequestParam::kText)
                continue;
            const std::string& text = param.m_text;
            if (text.compare(0, 7, "http://") == 0 || text.compare(0, 8, "https://") == 0)
                param.m_text = m_transport->escape(text);
        }
    }

    bool iService::prepareRequest(const std::string& url, int type, transports::RequestParams& params, bool escapeUrls)
    {
        if (!m_transport)
            return false;
        // Checked before anything is added, so a refused request never gets a session id or a
        // signature.
        if (!isSecureUrl(url))
        {
            Engine::debugLog("Services: request %d not sent, its address is not https", type);
            return false;
        }
        // Signed first, escaped after: the signature covers the plain texts.
        addCommonParams(params);
        if (escapeUrls)
            escapeUrlParams(params);
        return true;
    }

    bool iService::post(const std::string& url, int type, transports::ResponseCallback callback, void* context,
                        transports::RequestParams params)
    {
        // The order matters: prepareRequest() returns false without a transport, so the pointer on
        // the right is not used then. The parameters are taken by value, so what is added here
        // does not show up in the caller's copy.
        return prepareRequest(url, type, params, true) && m_transport->post(url, type, callback, context, params);
    }

    bool iService::get(const std::string& url, int type, transports::ResponseCallback callback, void* context)
    {
        // Goes through the longer overload, so a request without parameters of its own still gets
        // the common ones.
        return get(url, type, callback, context, transports::RequestParams());
    }

    bool iService::get(const std::string& url, int type, transports::ResponseCallback callback, void* context,
                       transports::RequestParams params)
    {
        // The query encodes every value once: a URL-valued text is not escaped beforehand, or it
        // would arrive escaped twice.
        return prepareRequest(url, type, params, false) &&
               m_transport->getWithParams(url, type, callback, context, params);
    }
}
